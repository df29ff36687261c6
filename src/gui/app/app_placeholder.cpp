// Placeholder translation unit until the frame window lands.
namespace pvo::gui {}
