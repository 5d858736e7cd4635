// The board as a player meets it: runs sent over HTTP, played again by the
// engine, kept in a real SQLite file or a real PostgreSQL, shown back.
#include <gtest/gtest.h>

#include "tests/board/board_support.h"

namespace zwerk::test::board {
namespace {

// Drives a real board process over HTTP, once on SQLite and, where its programs are installed,
// once on PostgreSQL. The fixture picks a database before the test body runs; the body then starts
// a board on it, posts runs, and judges the status, the reply and what the board lists afterwards.
// The database belongs to the fixture and not to the board process, so a test can end one board
// and start a second on the same data.
struct Db {
  const char* kind;
};

class BoardOn : public ::testing::TestWithParam<Db> {
 protected:
  void SetUp() override {
    if (std::string(GetParam().kind) == "sqlite") {
      // googletest makes a new fixture object for each test, so each SQLite test has a folder and
      // a file of its own.
      db_ = "sqlite:" + (dir_.path() / "board.db").string();
      return;
    }
    std::string why;
    // A skip in SetUp keeps the test body from running, so no board is started without a database.
    if (!PostgresUrl(why)) GTEST_SKIP() << why;
    // Static because each test has its own fixture object while all share one cluster: the names
    // run board_1, board_2 and so on, and no two tests of one program run meet in the same
    // database.
    static int made = 0;
    db_ = FreshPostgresDatabase("board_" + std::to_string(++made));
  }
  std::vector<std::string> Args(std::vector<std::string> more = {}) const {
    // The tests read the list straight after a post, so the cache time is set to 0 here.
    std::vector<std::string> args = {"--db", db_, "--cache-ms", "0"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }
  TempDir dir_;
  std::string db_;
};

// googletest puts this at the end of the test's name, as in Db/BoardOn.SomeTest/sqlite, so each
// kind must be unique and hold only letters, digits and underscores.
std::string DbName(const ::testing::TestParamInfo<Db>& info) { return info.param.kind; }

// The search resumes one character after the start of a match, so overlapping matches count too.
int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST_P(BoardOn, AProvenRunIsListedAndARaisedScoreIsRefusedAndNotStored) {
  const std::string& run = MonkRun();
  ASSERT_FALSE(run.empty());
  const int score = ClaimedScore(run);
  BoardProcess board(Args());

  // The raised score goes first: had it been stored, the honest run below could not be the only
  // entry in the list.
  const HttpReply raised =
      Http(board.port(), "POST", "/api/runs?name=Cheat", WithScore(run, score + 100));
  EXPECT_EQ(raised.status, 422) << raised.body;
  EXPECT_NE(raised.body.find("reaches score " + std::to_string(score)), std::string::npos)
      << raised.body;

  const HttpReply sent = Http(board.port(), "POST", "/api/runs?name=Wex", run);
  // Fatal on failure, because the lines below cut the id out of this body.
  ASSERT_EQ(sent.status, 201) << sent.body << board.Log();
  // The id is not known beforehand, so it is copied from the reply itself and only the rest is
  // really compared. The text before it is 6 characters long: in {"id":17,"level":1 the comma
  // stands at 8, so substr(6, 2) gives 17.
  EXPECT_EQ(sent.body, "{\"id\":" + sent.body.substr(6, sent.body.find(',') - 6) +
                           ",\"level\":1,\"score\":" + std::to_string(score) + ",\"rank\":1}");

  const HttpReply listed = Http(board.port(), "GET", "/api/board?level=1&limit=5");
  EXPECT_EQ(listed.status, 200);
  EXPECT_EQ(listed.headers.at("content-type"), "application/json");
  // The match ends at the opening quote of "when", since the time differs from one test run to the
  // next.
  EXPECT_NE(listed.body.find("\"name\":\"Wex\",\"score\":" + std::to_string(score) +
                             ",\"skater\":\"Wex Plimb\",\"speed\":3,\"when\":\""),
            std::string::npos)
      << listed.body;
  EXPECT_EQ(Count(listed.body, "\"id\":"), 1) << "the refused run is not stored: " << listed.body;
  EXPECT_EQ(Http(board.port(), "GET", "/api/board?level=2").body, "[]");

  // The run comes back as it was taken, for the page to watch.
  const std::string id = sent.body.substr(6, sent.body.find(',') - 6);
  const HttpReply back = Http(board.port(), "GET", "/api/runs/" + id);
  EXPECT_EQ(back.status, 200);
  EXPECT_EQ(back.body, run);
  EXPECT_EQ(board.Stop(), 0) << "a stop is an ordinary end: " << board.Log();
}

TEST_P(BoardOn, TheSameRunAgainIsTheSameEntryAndARestartKeepsTheBoard) {
  const std::string run = VariantRun(1), other = VariantRun(2);
  std::string first, second;
  {
    // The inner block ends this process before the second board opens the same database.
    BoardProcess board(Args());
    first = Http(board.port(), "POST", "/api/runs?name=First", run).body;
    // With CR LF line ends it is still the same run.
    std::string crlf;
    for (const char c : run) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // 200 in place of 201 marks a run already held. The body must equal the first answer, and the
    // new name must not replace the old one.
    const HttpReply again = Http(board.port(), "POST", "/api/runs?name=Second", crlf);
    EXPECT_EQ(again.status, 200) << again.body;
    EXPECT_EQ(again.body, first);
    second = Http(board.port(), "POST", "/api/runs?name=Other", other).body;
    EXPECT_NE(second, first);
    // Killed, not stopped: what was answered was committed.
    board.Stop(/*kill=*/true);
  }
  BoardProcess board(Args());
  const std::string listed = Http(board.port(), "GET", "/api/board?level=1").body;
  EXPECT_EQ(Count(listed, "\"id\":"), 2) << listed;
  EXPECT_EQ(Count(listed, "\"name\":\"First\""), 1) << listed;
  EXPECT_EQ(Count(listed, "\"name\":\"Second\""), 0) << listed;
  // The whole body is compared, rank included, so the restart and the other run on the board must
  // not have changed this entry's place.
  EXPECT_EQ(Http(board.port(), "POST", "/api/runs?name=Third", run).body, first);
}

TEST_P(BoardOn, WhatIsNoRunIsRefusedAndNothingIsStored) {
  const std::string& run = MonkRun();
  BoardProcess board(Args());
  // The padding alone is 65,536 bytes, so with the run in front the body is over 64 KiB however
  // short the run is.
  const std::string huge = run + std::string(64 * 1024, '#');
  // Each case gives the status and a phrase the reply must contain. The noise case passes its
  // length, 8, because it holds zero bytes at which a plain C string would end.
  const struct {
    const char* what;
    std::string target, body;
    int status;
    const char* says;
  } cases[] = {
      {"noise", "/api/runs?name=A",
       std::string("\x7f"
                   "ELF\x02\x01\0\0",
                   8),
       400, "not a run file"},
      {"cut short", "/api/runs?name=A", run.substr(0, run.size() / 2), 400, "cut short"},
      {"empty", "/api/runs?name=A", "", 400, "not a run file"},
      {"larger than 64 KiB", "/api/runs?name=A", huge, 413, "64 KiB"},
      {"no name", "/api/runs", run, 400, "name"},
      {"a name twice", "/api/runs?name=A&name=B", run, 400, "name"},
      {"a name too long", Query("/api/runs", "name", std::string(25, 'x')), run, 400, "24"},
      {"a control character", Query("/api/runs", "name", "a\x1b[31m"), run, 400, "control"},
      {"not NFC", Query("/api/runs", "name", "Jose\xcc\x81"), run, 400, "NFC"},
      {"not UTF-8", Query("/api/runs", "name", "\xff\xfe"), run, 400, "UTF-8"},
      {"a bad escape", "/api/runs?name=%zz", run, 400, "name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const HttpReply reply = Http(board.port(), "POST", c.target, c.body);
    EXPECT_EQ(reply.status, c.status) << reply.body;
    EXPECT_NE(reply.body.find(c.says), std::string::npos) << reply.body;
  }
  // The level 01 is refused although its value is 1. The id of twenty nines does not fit in 64
  // bits and must end as an ordinary 404. Run 1 is absent only because every post above was
  // refused, so these reads must come after them.
  const struct {
    std::string target;
    int status;
  } reads[] = {{"/api/board", 400},
               {"/api/board?level=6", 400},
               {"/api/board?level=01", 400},
               {"/api/board?level=1&limit=0", 400},
               {"/api/runs/1", 404},
               {"/api/runs/x", 404},
               {"/api/runs/99999999999999999999", 404},
               {"/nothing", 404}};
  for (const auto& r : reads) {
    SCOPED_TRACE(r.target);
    EXPECT_EQ(Http(board.port(), "GET", r.target).status, r.status);
  }
  EXPECT_EQ(Http(board.port(), "GET", "/api/board?level=1").body, "[]") << "nothing stored";
}

TEST_P(BoardOn, NamesWithMarkupAreShownEscapedUnderAStrictPolicy) {
  BoardProcess board(Args());
  // 21 characters, within the limit of 24, so the name is taken and its markup reaches the page
  // and the JSON.
  const std::string name = "<script>x</script>&\"'";
  const HttpReply sent = Http(board.port(), "POST", Query("/api/runs", "name", name), MonkRun());
  ASSERT_EQ(sent.status, 201) << sent.body;
  const HttpReply page = Http(board.port(), "GET", "/");
  EXPECT_EQ(page.status, 200);
  // The x is part of the search so that a script element of the page's own would not fail the
  // test.
  EXPECT_EQ(page.body.find("<script>x"), std::string::npos);
  EXPECT_NE(page.body.find("&lt;script&gt;x&lt;/script&gt;&amp;&quot;&#39;"), std::string::npos)
      << page.body;
  const std::string policy = page.headers.at("content-security-policy");
  EXPECT_NE(policy.find("default-src 'none'"), std::string::npos) << policy;
  EXPECT_NE(policy.find("script-src 'self'"), std::string::npos) << policy;
  // One search covers both 'unsafe-inline' and 'unsafe-eval'.
  EXPECT_EQ(policy.find("unsafe"), std::string::npos) << policy;
  // In the JSON the name is the same text, and cannot end a script element.
  const std::string json = Http(board.port(), "GET", "/api/board?level=1").body;
  EXPECT_NE(json.find("\"name\":\"\\u003cscript\\u003ex\\u003c/script\\u003e\\u0026\\\"'\""),
            std::string::npos)
      << json;
}

INSTANTIATE_TEST_SUITE_P(Db, BoardOn, ::testing::Values(Db{"sqlite"}, Db{"postgresql"}), DbName);

}  // namespace
}  // namespace zwerk::test::board
