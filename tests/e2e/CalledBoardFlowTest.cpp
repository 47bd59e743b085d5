// The called-numbers board through the real program: opened from the ball row in a level, it
// shows every ball drawn while the draw goes on under it, and the Back key closes it before it
// asks to leave the level.
#include "tests/e2e/GameRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct BoardLine {
  bool open = false;
  int drawn = -1, lit = -1;
};

std::vector<BoardLine> BoardLines(const std::string& output) {
  std::vector<BoardLine> out;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    const size_t at = line.find("called-board open=");
    if (at == std::string::npos) continue;
    char open[4] = {};
    BoardLine b;
    if (std::sscanf(line.c_str() + at, "called-board open=%3s drawn=%d lit=%d", open, &b.drawn, &b.lit) != 3) continue;
    b.open = std::string(open) == "yes";
    out.push_back(b);
  }
  return out;
}

TEST(CalledBoardFlowTest, TheBoardShowsEveryBallWhileTheDrawGoesOnAndBackClosesItFirst) {
  e2e::GameRun world;
  ASSERT_TRUE(world.StartServer()) << world.Error();
  const e2e::GameResult r = world.Run(e2e::GameRun::Script("called_board.txt"));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::vector<BoardLine> b = BoardLines(r.output);
  ASSERT_EQ(b.size(), 5u) << r.output;
  EXPECT_FALSE(b[0].open);
  EXPECT_GT(b[0].drawn, 0) << "balls were drawn before the board opened";
  ASSERT_TRUE(b[1].open) << r.output;
  EXPECT_EQ(b[1].lit, b[1].drawn);
  EXPECT_TRUE(b[2].open);
  EXPECT_GE(b[2].drawn, b[1].drawn + 2) << "the draw went on under the board\n" << r.output;
  EXPECT_EQ(b[2].lit, b[2].drawn) << "every ball lit as it came";
  EXPECT_FALSE(b[3].open) << "Back closed the board";
  EXPECT_FALSE(b[4].open);
  EXPECT_GT(b[4].drawn, b[2].drawn) << "Back on the exit dialog kept playing\n" << r.output;
}

}  // namespace
