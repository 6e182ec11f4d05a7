/*
 * Feeds small faulty YAML texts to the reader and checks the LoadError that comes back. A
 * YamlReader is given only the file name; the nodes it checks come from a separate parse, and it
 * joins the name, the line of the node and the caller's description into the message. ReadYaml
 * covers the step before that, turning failures of the parse itself into the same kind of error.
 * Both tests walk a table of cases and count a case that does not throw as a failure.
 */
#include "engine/core/yaml_reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/load_error.h"

namespace {

using engine::LoadError;
using engine::YamlReader;

// Every check says the file, the line of the value at fault and what is wrong, in the words
// the rig and animator files have always been answered in.
TEST(YamlReader, EachCheckNamesTheFileTheLineAndTheFault) {
  struct Case {
    const char* name;
    const char* yaml;
    std::function<void(const YamlReader&, const YAML::Node&)> check;
    const char* says;
  } cases[] = {
      {"unknown key", "a: 1\nb: 2\nspeed: 3\n",
       [](const YamlReader& r, const YAML::Node& n) {
         r.CheckKeys(n, {"a", "b"}, "a state");
       },
       "bad.yaml:3: unknown key 'speed' in a state (expected a, b)"},
      {"not true or false", "loop: yes\n",
       [](const YamlReader& r, const YAML::Node& n) { r.Bool(n["loop"], "state \"Walk\" loop"); },
       "bad.yaml:1: state \"Walk\" loop must be true or false"},
      {"not a number", "x: left\n",
       [](const YamlReader& r, const YAML::Node& n) { r.Number(n["x"], "bone 'arm' x"); },
       "bad.yaml:1: bone 'arm' x must be a number, not \"left\""},
      {"a list for a number", "\nx: [1]\n",
       [](const YamlReader& r, const YAML::Node& n) { r.Number(n["x"], "bone 'arm' x"); },
       "bad.yaml:2: bone 'arm' x must be a number"},
      {"a number too large", "x: 1e9\n",
       [](const YamlReader& r, const YAML::Node& n) { r.Number(n["x"], "bone 'arm' x"); },
       "bad.yaml:1: bone 'arm' x must be a number of at most a million in size, not \"1e9\""},
      {"a pair of three", "size: [1, 2, 3]\n",
       [](const YamlReader& r, const YAML::Node& n) { r.Pair(n["size"], "slot 'body' size"); },
       "bad.yaml:1: slot 'body' size must be a list of two numbers"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const YamlReader reader("bad.yaml");
    const YAML::Node root = YAML::Load(c.yaml);
    try {
      c.check(reader, root);
      ADD_FAILURE() << "accepted";
    } catch (const LoadError& e) {
      // The whole text is compared, not a part of it, so any change of wording in the reader has
      // to be made here too.
      EXPECT_EQ(std::string(e.what()), c.says);
    }
  }
}

TEST(YamlReader, ReadingsThatFailAreLoadErrorsAtTheirLine) {
  struct Case {
    const char* name;
    std::string yaml;
    int line;
    const char* says;
  } cases[] = {
      {"cut short", "bones:\n  - {name: root\n", 3, "not valid YAML"},
      {"nested too deep", "a: " + std::string(3000, '['), 1, "lists and mappings nest more than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      engine::ReadYaml("bad.yaml", [&] { return YAML::Load(c.yaml); });
      ADD_FAILURE() << "read";
    } catch (const LoadError& e) {
      EXPECT_EQ(e.File(), "bad.yaml");
      EXPECT_EQ(e.Line(), c.line);
      EXPECT_NE(e.Message().find(c.says), std::string::npos) << e.Message();
    }
  }
  // When nothing fails, the node made by the callback is handed back to the caller.
  EXPECT_EQ(engine::ReadYaml("good.yaml", [] { return YAML::Load("a: 1"); })["a"].as<int>(), 1);
}

}  // namespace
