// The HTML report rendered in headless Chromium (Debian's): a copy of each page with a small
// checking script added says, after the page has loaded, how many charts there are, which drew
// nothing, whose x labels touch one another or leave the chart, and which script errors
// occurred. The report itself carries no script.
#include "tests/sim/SimProgram.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// After load: every chart has a box on the page and at least one mark with a size.
constexpr const char* kChecker = R"(<script>
window.__errors = [];
window.addEventListener('error', e => window.__errors.push(String(e.message)));
window.addEventListener('load', () => {
  const charts = [...document.querySelectorAll('svg.chart')];
  const empty = [], crowded = [];
  let ledgerLabels = 0;
  for (const c of charts) {
    const box = c.getBoundingClientRect();
    const drawn = [...c.querySelectorAll('.mark')].filter(m => {
      const b = m.getBBox();
      return b.width > 0 || b.height > 0;
    });
    if (box.width <= 0 || box.height <= 0 || drawn.length === 0) empty.push(c.querySelector('title').textContent);
    const labels = [...c.querySelectorAll('.xl')].map(l => l.getBoundingClientRect());
    if (c.classList.contains('ledger')) ledgerLabels += labels.length;
    let bad = labels.some(r => r.left < box.left - 0.5 || r.right > box.right + 0.5 || r.bottom > box.bottom + 0.5);
    for (let i = 0; i < labels.length && !bad; ++i)
      for (let j = i + 1; j < labels.length && !bad; ++j) {
        const a = labels[i], b = labels[j];
        bad = a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5;
      }
    if (bad) crowded.push(c.querySelector('title').textContent);
  }
  const out = document.createElement('pre');
  out.id = 'check';
  out.textContent = JSON.stringify({charts: charts.length, empty, crowded, ledgerLabels, errors: window.__errors});
  document.body.appendChild(out);
});
</script>)";

// Tries the two fixed paths in order and returns the first that this process may execute, or an
// empty string when neither is. Render puts the result into its command without checking it, so a
// test has to skip on an empty result before it renders.
std::string Chromium() {
  for (const char* path : {"/usr/bin/chromium", "/usr/bin/chromium-browser"})
    if (access(path, X_OK) == 0) return path;
  return {};
}

}  // namespace

// Adds a browser to SimProgram's fixture. The copies, profiles and captured output all go into
// dir_, so TearDown removes them, and dom.html and chromium.err are overwritten by each Render.
class SimHtmlInChromium : public SimProgram {
 protected:
  // The checker's findings for `page`, or a null value (with a failure) when Chromium gave none.
  json Render(const fs::path& page) {
    std::string html = Read(page);
    // Searching from the end finds the closing tag of the page itself, so the checker lands after
    // the charts and inside the body.
    const size_t end = html.rfind("</body>");
    EXPECT_NE(end, std::string::npos);
    html.insert(end, kChecker);
    const fs::path copy = dir_ / ("checked-" + page.filename().string());
    // The temporary stream is closed at the end of this statement, so the whole copy is on disk
    // before Chromium opens it.
    std::ofstream(copy) << html;
    const fs::path profile = dir_ / ("profile-" + page.stem().string());
    fs::create_directories(profile);
    // The checker appends its findings to the document, and --dump-dom prints that document to
    // dom.html. A hung browser is ended after 90 seconds and timeout then exits non-zero, which
    // the status check below reports. Chromium does not start as root with its sandbox on, hence
    // the extra flag for user id 0.
    const std::string command =
        "timeout 90 '" + Chromium() +
        "' --headless --disable-gpu --disable-quic --no-first-run --disable-background-networking "
        "--disable-component-update --disable-sync --user-data-dir='" +
        profile.string() + "'" + (geteuid() == 0 ? " --no-sandbox" : "") + " --dump-dom 'file://" + copy.string() +
        "' >'" + (dir_ / "dom.html").string() + "' 2>'" + (dir_ / "chromium.err").string() + "'";
    const int status = std::system(command.c_str());
    EXPECT_EQ(status, 0) << Read(dir_ / "chromium.err");
    const std::string dom = Read(dir_ / "dom.html");
    // The dump also holds the checker's own source, but that only says out.id = 'check', so this
    // exact tag matches the element it made and not the script.
    const size_t at = dom.find("<pre id=\"check\">");
    if (at == std::string::npos) {
      ADD_FAILURE() << page << ": the checker did not report; chromium said: " << Read(dir_ / "chromium.err");
      return json();
    }
    const size_t from = at + std::string("<pre id=\"check\">").size();
    std::string text = dom.substr(from, dom.find("</pre>", from) - from);
    // The dump is HTML, so the JSON inside it comes back escaped. The ampersand goes last: the
    // escaped form &amp;lt; must end as the text &lt; and would become a bare < if ampersands were
    // decoded first.
    for (const auto& [entity, c] :
         {std::pair<std::string, std::string>{"&quot;", "\""}, {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}})
      for (size_t p; (p = text.find(entity)) != std::string::npos;) text.replace(p, entity.size(), c);
    // A second look for script errors, beside the page's own list: the checker's listener hears
    // only what happens after it is installed, near the end of the body.
    EXPECT_EQ(Read(dir_ / "chromium.err").find("Uncaught"), std::string::npos) << Read(dir_ / "chromium.err");
    // With exceptions turned off, text that is not JSON gives a discarded value, which fails the
    // caller's is_object check just as the null value does.
    return json::parse(text, nullptr, false);
  }
};

TEST_F(SimHtmlInChromium, EveryChartOfEveryKindOfReportDraws) {
  if (Chromium().empty()) GTEST_SKIP() << "Chromium is not installed (tools/install-deps.sh installs it)";
  // One run for each kind of report. A sweep is written from:to:step with both ends included:
  // 26:30:2 plays 26, 28 and 30, while the two sweeps of heat.html have two values each and so
  // make four pairs.
  const struct {
    const char* name;
    const char* args;
    const char* kind;  // a class of chart the page must hold
  } pages[] = {
      {"sweep.html", "--levels 120 --player-levels 30 --jobs 4 --sweep SystemConfig.LevelBallAmount.Value=26:30:2",
       "chart sweep"},
      {"heat.html",
       "--levels 40 --player-levels 20 --mode 2 --jobs 4 --sweep SystemConfig.LevelBallAmount.Value=25:80:55 "
       "--sweep SystemConfig.FlyBoxInterval.Value=60:120:60",
       "chart heatmap"},
      {"days.html", "--days 3 --players 6 --mode 4 --jobs 3 --retention 0.5,0.3,0.1", "chart days"},
  };
  for (const auto& p : pages) {
    SCOPED_TRACE(p.name);
    const fs::path page = dir_ / p.name;
    const SimRun run = Sim(std::string(p.args) + " --report '" + page.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Read from the page as the simulator wrote it. The search for a script below holds only for
    // this text, since the copy that Render makes does contain one.
    const std::string html = Read(page);
    EXPECT_NE(html.find(p.kind), std::string::npos);
    EXPECT_NE(html.find("chart ledger"), std::string::npos) << "the sources-and-sinks charts";
    EXPECT_EQ(html.find("<script"), std::string::npos) << "the report carries no script";
    const json check = Render(page);
    ASSERT_TRUE(check.is_object()) << check;
    // A page without charts would give empty lists of faults and pass the checks below, so at
    // least six charts are required first.
    EXPECT_GT(check["charts"].get<int>(), 5);
    EXPECT_TRUE(check["empty"].empty()) << "charts that drew nothing: " << check["empty"];
    EXPECT_TRUE(check["crowded"].empty()) << "charts whose x labels overlap or leave the chart: " << check["crowded"];
    // The same guard for labels: a chart with no labels can't be crowded, so at least eleven must
    // exist over the page's ledger charts together.
    EXPECT_GT(check["ledgerLabels"].get<int>(), 10) << "the sources and sinks are named under their bars";
    EXPECT_TRUE(check["errors"].empty()) << check["errors"];
  }
}
