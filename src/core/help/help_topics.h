#pragma once
// Help topics: every help topic has a number, a Markdown source docs/help/<number>.md and, after
// the build, an HTML page help/topic_<number>.html beside the program. Input fields take topic
// id + 1000 from their definition row; menu items and dialogs carry their own numbers.

#include <string>
#include <vector>

namespace pvo::help {

/// The manual beside the program.
inline constexpr const char* kManualFileName = "PVORVANO_MANUAL.PDF";
/// The folder beside the program that holds the HTML topics, the index and the manual's HTML.
inline constexpr const char* kHelpFolderName = "help";
/// The help index page inside the help folder.
inline constexpr const char* kIndexFileName = "index.html";
/// The manual as one HTML page inside the help folder.
inline constexpr const char* kManualHtmlFileName = "manual.html";

/// "topic_<number>.html".
std::string topicFileName(int topic);
/// "<number>.md", the topic's source under docs/help.
std::string topicSourceName(int topic);
/// The topic number of a "topic_<number>.html" name; 0 for any other name.
int topicFromFileName(const std::string& name);

/// The topic of an input field whose definition row has help id `id`.
constexpr int fieldTopic(int id) {
  return id + 1000;
}

/// Every topic that an input field can open: id + 1000 of every row of every definition table
/// (system kinds, array kinds, economics), sorted, without repeats.
std::vector<int> fieldTopics();

}  // namespace pvo::help
