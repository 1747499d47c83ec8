// The real limo binary, run as a player or a script would run it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "apps/benchmark.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

struct Run {
  int status;
  std::string out;
};

// Runs the binary with `args` (already quoted for the shell) and collects stdout.
Run RunLimo(const std::string& args) {
  std::string command = std::string(LIMO_BINARY) + " " + args + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  std::array<char, 256> buf{};
  while (pipe != nullptr && fgets(buf.data(), buf.size(), pipe) != nullptr) out += buf.data();
  int status = pipe != nullptr ? pclose(pipe) : -1;
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

class CliTest : public ::testing::Test {
 protected:
  std::string Save() const { return "--save '" + save_.string() + "'"; }
  limo::testing::TempFolder folder_{"limo-cli"};
  fs::path save_ = folder_ / "settings.db";
};

TEST_F(CliTest, HeadlessRunOfAnEmptySceneExitsCleanly) {
  EXPECT_EQ(RunLimo("--headless --frames 120 --seed 3 " + Save()).status, 0);
  EXPECT_EQ(RunLimo("--version").out.rfind("limo ", 0), 0u);
}

TEST_F(CliTest, BadOptionsAreRefusedWithUsage) {
  for (const char* args : {"--frames", "--frames ten", "--seed -1", "--bogus", "--record", "--replay",
                           "--autopilot --replay run.txt", "--autopilot --record run.txt"}) {
    EXPECT_EQ(RunLimo(args).status, 2) << args;
  }
}

TEST_F(CliTest, PrefsEditsTheStoreTheGameReads) {
  ASSERT_EQ(RunLimo("prefs " + Save() + " set TotalCash int 5000").status, 0);
  EXPECT_EQ(RunLimo("prefs " + Save() + " get TotalCash").out, "5000\n");
  EXPECT_EQ(RunLimo("--headless --frames 10 " + Save()).status, 0);
  EXPECT_EQ(RunLimo("prefs " + Save() + " get TotalCash").out, "5000\n") << "a run keeps what was saved";
  ASSERT_EQ(RunLimo("prefs " + Save() + " reset").status, 0);
  EXPECT_EQ(RunLimo("prefs " + Save() + " list").out, "");
}

TEST_F(CliTest, TheContentCheckNamesTheFileAndLineOfAMisspeltTag) {
  fs::create_directories(folder_ / "content/scenes");
  std::ofstream(folder_ / "content/scenes.json") << R"({"scenes": [{"name": "Yard", "file": "scenes/yard.json"}]})";
  std::ofstream(folder_ / "content/scenes/yard.json") << "{\"objects\": [\n  {\"name\": \"Pump\", \"tag\": \"Feul\"}]}";
  ::Run run = RunLimo("--check-content --content '" + (folder_ / "content").string() + "'");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("scenes/yard.json:2: tag \"Feul\" is one no code looks for; did you mean \"Fuel\"?"),
            std::string::npos)
      << run.out;
}

// The benchmark's figures leave loads out of the frame times and count as hitches only
// frames over twice the median; each leg's own times say which look is slow.
TEST(BenchmarkSummary, FrameFiguresLeaveLoadsOutAndCountFramesOverTwiceTheMedian) {
  std::vector<limo::BenchmarkFrame> frames;
  auto add = [&](double ms, int draws, std::size_t leg, bool loading = false, float scale = 1.0f) {
    const int frame = frames.empty() || frames.back().leg != leg ? 0 : frames.back().frame + 1;
    frames.push_back({.milliseconds = ms, .draws = draws, .triangles = draws * 100, .renderScale = scale,
                      .loading = loading, .leg = leg, .frame = frame, .submitMilliseconds = ms / 4, .fixedSteps = 1,
                      .canvasMilliseconds = ms / 8, .canvasGraphics = draws + 1, .canvasTextureUploads = draws % 2,
                      .batchesRebuilt = draws % 3, .threadCpuMilliseconds = ms / 2, .processCpuMilliseconds = 2 * ms,
                      .preempted = draws / 10});
  };
  add(300, 1, 0, true);  // a load and the first frame after it: not frames of play
  add(90, 1, 0, true);
  for (int i = 0; i < 96; ++i) add(10 + i % 3, 40 + i % 5, 0);
  add(23, 50, 0);  // just over twice the median of 11
  add(35, 45, 0, false, 0.7f);
  add(200, 1, 1, true);  // the second leg's load...
  add(15, 120, 2);       // ...and the third leg: the most draws
  add(19, 44, 2);
  const limo::BenchmarkSummary s = limo::Summarise(frames, {390.0}, 123.0);
  EXPECT_EQ(s.frames, 100u);
  EXPECT_DOUBLE_EQ(s.medianMs, 11);
  EXPECT_DOUBLE_EQ(s.p99Ms, 23);
  EXPECT_EQ(s.hitches, 2);
  // Each one says where it was and what it did.
  ASSERT_EQ(s.hitchFrames.size(), 2u);
  EXPECT_EQ(s.hitchFrames[0].look, limo::BenchmarkLegs()[0].look);
  EXPECT_EQ(s.hitchFrames[0].frame, 98);
  EXPECT_DOUBLE_EQ(s.hitchFrames[0].milliseconds, 23);
  EXPECT_EQ(s.hitchFrames[1].frame, 99);
  EXPECT_DOUBLE_EQ(s.hitchFrames[1].submitMilliseconds, 35.0 / 4);
  // And what the host did meanwhile, to tell the game's slow frames from the machine's.
  EXPECT_DOUBLE_EQ(s.hitchFrames[1].threadCpuMilliseconds, 35.0 / 2);
  EXPECT_DOUBLE_EQ(s.hitchFrames[1].processCpuMilliseconds, 70);
  EXPECT_EQ(s.hitchFrames[1].preempted, 4);
  EXPECT_EQ(s.hitchFrames[1].canvasTextureUploads, 1);
  EXPECT_EQ(s.drawsMax, 120);
  EXPECT_EQ(s.drawsMedian, 42);
  EXPECT_EQ(s.trianglesMax, 12000);
  EXPECT_FLOAT_EQ(s.renderScaleMin, 0.7f);
  EXPECT_FLOAT_EQ(s.renderScaleMedian, 1.0f);
  // The second leg had nothing but its load: left out.
  ASSERT_EQ(s.legs.size(), 2u);
  EXPECT_EQ(s.legs[0].look, limo::BenchmarkLegs()[0].look);
  EXPECT_EQ(s.legs[0].frames, 98u);
  EXPECT_DOUBLE_EQ(s.legs[0].medianMs, 11);
  EXPECT_DOUBLE_EQ(s.legs[0].p99Ms, 35) << "the 98th of 98";
  EXPECT_EQ(s.legs[1].look, limo::BenchmarkLegs()[2].look);
  EXPECT_DOUBLE_EQ(s.legs[1].medianMs, 15);
  EXPECT_DOUBLE_EQ(s.legs[1].p99Ms, 19);
  EXPECT_DOUBLE_EQ(s.legs[0].threadCpuMedianMs, 5.5) << "half the median frame's 11 ms";
  EXPECT_DOUBLE_EQ(s.legs[1].processCpuMedianMs, 30);
  const std::string json = s.ToJson();
  EXPECT_NE(json.find("\"frames_over_twice_median\":2"), std::string::npos) << json;
  EXPECT_NE(json.find("\"loads_ms\":[390.00]"), std::string::npos) << json;
  EXPECT_NE(json.find("\"over_twice_median\":[{\"look\":\"day\",\"frame\":98,\"ms\":23.00,\"submit_ms\":5.75,"
                      "\"fixed_steps\":1,\"draws\":50,\"triangles\":5000,\"canvas_ms\":2.88,\"canvas_graphics\":51,"
                      "\"canvas_texture_uploads\":0,\"batches_rebuilt\":2,\"thread_cpu_ms\":11.50,"
                      "\"process_cpu_ms\":46.00,\"preempted\":5},{"),
            std::string::npos)
      << json;
  EXPECT_NE(json.find("\"frames\":2,\"frame_ms\":{\"median\":15.00,\"p99\":19.00},"
                      "\"cpu_ms_median\":{\"thread\":7.50,\"process\":30.00}}"),
            std::string::npos)
      << json;
  EXPECT_EQ(json.find('\n'), std::string::npos) << "one line";
}

}  // namespace
