// Help topic names and the topics that input fields open.

#include "core/help/help_topics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/params/definitions.h"

namespace pvo::help {
namespace {

TEST(HelpTopics, FileNamesRoundTripAndForeignNamesAreNoTopic) {
  EXPECT_EQ(topicFileName(1102), "topic_1102.html");
  EXPECT_EQ(topicSourceName(903), "903.md");
  const std::pair<const char*, int> cases[] = {
      {"topic_1102.html", 1102},
      {"topic_101.html", 101},
      {"topic_.html", 0},
      {"topic_12x.html", 0},
      {"topic_-5.html", 0},
      {"topic_0.html", 0},
      {"index.html", 0},
      {"manual.html", 0},
      {"topic_1102.htm", 0},
      {"xtopic_1102.html", 0},
      {"topic_99999999999.html", 0},
  };
  for (const auto& [name, topic] : cases) EXPECT_EQ(topicFromFileName(name), topic) << name;
}

// Every kind of window contributes its rows: a walk that missed the battery rows, an array
// kind or the economics window would leave fields without help.
TEST(HelpTopics, FieldTopicsCoverEveryWindowKindAndArrayKind) {
  const std::vector<int> topics = fieldTopics();
  EXPECT_TRUE(std::is_sorted(topics.begin(), topics.end()));
  EXPECT_EQ(std::adjacent_find(topics.begin(), topics.end()), topics.end());
  // Every row of every table, counted independently of fieldTopics' walk.
  std::vector<int> ids;
  for (int key : {1, 2, 3, 4, 11, 12, 13, 21}) {
    const int w = key / 10, t = key % 10;
    for (int row = 1;; ++row) {
      const std::string text = params::GetParamDef(w, t, row);
      if (text.empty()) break;
      ids.push_back(params::parseParamDef(text).id + 1000);
    }
  }
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  EXPECT_EQ(topics, ids);
}

// Each field topic has its Markdown source, opening with the title line the build lists in the
// index.
TEST(HelpTopics, EveryFieldTopicHasATitledSource) {
  const std::filesystem::path docs = std::filesystem::path(PVORVANO_SOURCE_DIR) / "docs" / "help";
  for (int topic : fieldTopics()) {
    std::ifstream in(docs / topicSourceName(topic));
    ASSERT_TRUE(in.good()) << "no source for topic " << topic;
    std::string first;
    std::getline(in, first);
    EXPECT_TRUE(first.starts_with("# ") && first.size() > 2) << topic << ": " << first;
  }
}

}  // namespace
}  // namespace pvo::help
