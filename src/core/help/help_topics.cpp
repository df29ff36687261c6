/*
 * Builds and parses help-topic file names, and collects every topic number an input field can open
 * by walking the definition rows of the system windows (each system kind with each array kind) and
 * of the economics window.
 */
#include "core/help/help_topics.h"

#include <algorithm>
#include <charconv>

#include "core/params/definitions.h"

namespace pvo::help {

std::string topicFileName(int topic) {
  return "topic_" + std::to_string(topic) + ".html";
}

std::string topicSourceName(int topic) {
  return std::to_string(topic) + ".md";
}

int topicFromFileName(const std::string& name) {
  const std::string prefix = "topic_", suffix = ".html";
  // A name no longer than prefix and suffix together has nothing between them, so "topic_.html"
  // gives 0.
  if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) ||
      !name.ends_with(suffix))
    return 0;
  const char* first = name.data() + prefix.size();
  const char* last = name.data() + name.size() - suffix.size();
  int topic = 0;
  const auto [end, ec] = std::from_chars(first, last, topic);
  // The whole middle must parse as a positive int: "topic_12a.html" stops at 'a', and
  // "topic_0.html" or "topic_-3.html" give 0.
  return ec == std::errc() && end == last && topic > 0 ? topic : 0;
}

std::vector<int> fieldTopics() {
  std::vector<int> topics;
  // System windows of every kind with every array kind, and the economics window.
  for (int kind = 1; kind <= 3; ++kind)
    for (int arrayType = 1; arrayType <= 4; ++arrayType)
      for (const params::WindowRow& row : params::windowRows(1, kind, arrayType))
        topics.push_back(fieldTopic(row.def.id));
  for (const params::WindowRow& row : params::windowRows(2, 1, 0))
    topics.push_back(fieldTopic(row.def.id));
  std::sort(topics.begin(), topics.end());
  // Sorting then unique drops the topics that several system and array kinds share.
  topics.erase(std::unique(topics.begin(), topics.end()), topics.end());
  return topics;
}

}  // namespace pvo::help
