// pvorvano-cli: the program's calculations and file tools without the window.
#include <iostream>

int main(int argc, char** argv) {
  (void)argv;
  if (argc < 2) {
    std::cout << "usage: pvorvano-cli <command> ...\n";
    return 1;
  }
  return 1;
}
