/*
 * Tests the reading of JSON text into plain structs through readJson overloads that name each
 * field. Parsing a record calls its overload with a reader, and lists of records lead on to the
 * overload of their element type. The tests cover the two promises callers depend on: absent or
 * null fields keep what they held, and a failed parse reports the path of the bad value without
 * changing the record.
 */
#include "platform/services/json_records.h"

#include <gtest/gtest.h>

namespace {

// The cross-promotion catalogue as the game declares it.
struct CpAdsData {
  std::string ImageLink;
  std::string AppUrl;
};

struct Data {
  std::vector<CpAdsData> iconAdsdata;
  std::vector<CpAdsData> InterstatialAdsdata;
};

// Lives in the same namespace as the record types, so argument-dependent lookup can find it from
// the library's templates.
void readJson(bv::services::JsonReader& in, CpAdsData& out) {
  in.field("ImageLink", out.ImageLink).field("AppUrl", out.AppUrl);
}

// Each element of the two lists is read through the CpAdsData overload above.
void readJson(bv::services::JsonReader& in, Data& out) {
  in.field("iconAdsdata", out.iconAdsdata).field("InterstatialAdsdata", out.InterstatialAdsdata);
}

// Most defaults differ from the zero value of their type, so a field that was wrongly reset shows
// up in the checks.
struct Tuning {
  int count = 7;
  std::uint8_t small = 1;
  double scale = 1.5;
  bool enabled = false;
  std::optional<std::string> label;
};

void readJson(bv::services::JsonReader& in, Tuning& out) {
  in.field("count", out.count).field("small", out.small).field("scale", out.scale);
  in.field("enabled", out.enabled).field("label", out.label);
}

using bv::services::parseJsonRecord;

TEST(JsonRecordsTest, ReadsCatalogueIgnoringUnknownAndKeepingMissingEmpty) {
  // Holds an unknown key at both levels (rank, version, extra), a missing ImageLink and no
  // InterstatialAdsdata at all. None of these may count as an error.
  const char* text = R"({
    "iconAdsdata": [
      {"ImageLink": "http://cdn/a.png", "AppUrl": "market://details?id=com.a", "rank": 3},
      {"AppUrl": "market://details?id=com.b"}
    ],
    "version": 12,
    "extra": {"nested": [1, 2]}
  })";
  Data data;
  const auto result = parseJsonRecord(text, data);
  ASSERT_TRUE(result.ok()) << result.error;
  ASSERT_EQ(data.iconAdsdata.size(), 2u);
  EXPECT_EQ(data.iconAdsdata[0].ImageLink, "http://cdn/a.png");
  EXPECT_EQ(data.iconAdsdata[0].AppUrl, "market://details?id=com.a");
  EXPECT_EQ(data.iconAdsdata[1].ImageLink, "");
  EXPECT_EQ(data.iconAdsdata[1].AppUrl, "market://details?id=com.b");
  EXPECT_TRUE(data.InterstatialAdsdata.empty());
}

TEST(JsonRecordsTest, ScalarsKeepDefaultsWhenMissingOrNullAndCheckRanges) {
  Tuning tuning;
  // Four rules in one text: a negative integer fits int, the integer 2 is accepted for a double,
  // null leaves the optional empty, and small is absent and stays 1.
  ASSERT_TRUE(parseJsonRecord(R"({"count": -3, "scale": 2, "label": null, "enabled": true})", tuning).ok());
  EXPECT_EQ(tuning.count, -3);
  EXPECT_EQ(tuning.small, 1);
  EXPECT_DOUBLE_EQ(tuning.scale, 2.0);
  EXPECT_TRUE(tuning.enabled);
  EXPECT_FALSE(tuning.label.has_value());
  // Reuses the record, which shows that an optional left empty by null can be filled by a later
  // parse.
  ASSERT_TRUE(parseJsonRecord(R"({"label": "x"})", tuning).ok());
  EXPECT_EQ(tuning.label.value_or(""), "x");
}

TEST(JsonRecordsTest, ErrorsNameThePathAndLeaveTheRecordUnchanged) {
  struct Case {
    const char* text;
    const char* error;
  };
  // In the first text element 0 is valid and element 1 fails, so a list that was already partly
  // read must not reach the caller's record.
  const Case cases[] = {
      {R"({"iconAdsdata": [{"ImageLink": "ok"}, {"ImageLink": 5}]})",
       "iconAdsdata[1].ImageLink: expected string, found number"},
      {R"({"iconAdsdata": {"ImageLink": "x"}})", "iconAdsdata: expected array, found object"},
      {R"({"InterstatialAdsdata": ["x"]})", "InterstatialAdsdata[0]: expected object, found string"},
      {R"([1, 2])", "(root): expected object, found array"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Data data;
    // A marker entry: a reader that cleared or appended to the list before failing would change
    // the size or the text checked below.
    data.iconAdsdata.push_back({"before", "before"});
    const auto result = parseJsonRecord(c.text, data);
    EXPECT_EQ(result.error, c.error);
    ASSERT_EQ(data.iconAdsdata.size(), 1u);
    EXPECT_EQ(data.iconAdsdata[0].ImageLink, "before");
  }

  // Range follows the target type: 3000000000 is above the 32-bit int maximum of 2147483647, while
  // 300 and -1 lie outside 0 to 255. A fraction is a type error, and 1 is not taken for true.
  const Case scalarCases[] = {
      {R"({"count": 1.5})", "count: expected integer, found number"},
      {R"({"count": 3000000000})", "count: expected integer in range, found number"},
      {R"({"small": 300})", "small: expected integer in range, found number"},
      {R"({"small": -1})", "small: expected integer in range, found number"},
      {R"({"enabled": 1})", "enabled: expected boolean, found number"},
      {R"({"scale": "2"})", "scale: expected number, found string"},
  };
  for (const auto& c : scalarCases) {
    SCOPED_TRACE(c.text);
    Tuning tuning;
    EXPECT_EQ(parseJsonRecord(c.text, tuning).error, c.error);
  }
}

TEST(JsonRecordsTest, MalformedTextIsAnErrorNotAnException) {
  // Empty text, two truncated documents, plain words and a trailing comma. An exception that
  // escaped parseJsonRecord would fail the test.
  for (const char* text : {"", "{", R"({"iconAdsdata": [)", "not json", R"({"a":1,})"}) {
    SCOPED_TRACE(text);
    Data data;
    const auto result = parseJsonRecord(text, data);
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find("parse error"), std::string::npos) << result.error;
  }
}

}  // namespace
