/*
 * Builds the board's HTML from the entries it is given, and holds the style and script that page
 * links to. The page is put together as one string: the form for sending a run, then a section for
 * each level. The script finds the form and its fields by the id and names BoardPage writes, so
 * the two have to change together. Style and script are separate resources because kPagePolicy
 * allows them from the board's own address but not inline.
 */
#include "tools/board/board_page.h"

#include "screens/panel_texts.h"
#include "tools/board/text_forms.h"

namespace zwerk::board {

// Levels are numbered from their place in the vector, so levels[0] is headed Level 1. Entries are
// shown in the order given; nothing is sorted here.
std::string BoardPage(const std::vector<std::vector<Entry>>& levels, bool watchLinks) {
  std::string html = R"(<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Zwerk Day: the board</title>
<link rel="stylesheet" href="/board.css">
<script src="/board.js" defer></script>
</head>
<body>
<h1>Zwerk Day: the board</h1>
<p>Every score here was played again by the game itself before it was shown.</p>
)";
  if (watchLinks)
    html +=
        "<p><a href=\"/play/\">Play Zwerk Day here</a>: the menu's Best runs sends a run of "
        "yours to this board.</p>\n";
  html += R"(<form id="send">
<label>Run file <input type="file" name="run" accept=".zwrun" required></label>
<label>Your name <input type="text" name="name" maxlength="24" required></label>
<button type="submit">Send</button>
<output name="said"></output>
</form>
)";
  for (std::size_t level = 0; level < levels.size(); ++level) {
    html += "<section>\n<h2>Level " + std::to_string(level + 1) + "</h2>\n";
    if (levels[level].empty()) {
      // An empty level closes its own section, as the continue skips the closing tags after the
      // table.
      html += "<p>No runs yet.</p>\n</section>\n";
      continue;
    }
    html +=
        "<table>\n<thead><tr><th>#</th><th>Name</th><th>Score</th><th>Skater</th>"
        "<th>Speed</th><th>When</th><th></th></tr></thead>\n<tbody>\n";
    // The rank is the row's position, so two entries with equal scores still get different
    // numbers.
    int rank = 0;
    for (const Entry& e : levels[level]) {
      // Stored texts go through HtmlText before they join the markup; the numbers are digits and
      // perhaps a sign, and need no escaping.
      html += "<tr><td>" + std::to_string(++rank) + "</td><td>" + HtmlText(e.name) + "</td><td>" +
              std::to_string(e.score) + "</td><td>" + HtmlText(SkaterName(e.skater)) + "</td><td>" +
              std::to_string(e.speed) + "</td><td>" + HtmlText(e.when) + "</td><td>";
      const std::string id = std::to_string(e.id);
      // The run's API path travels in the query: entry 12 gives /play/?watch=/api/runs/12.
      if (watchLinks) html += "<a href=\"/play/?watch=/api/runs/" + id + "\">Watch</a> ";
      html += "<a href=\"/api/runs/" + id + "\" download=\"run-" + id + ".zwrun\">Run file</a>";
      html += "</td></tr>\n";
    }
    html += "</tbody>\n</table>\n</section>\n";
  }
  html += "</body>\n</html>\n";
  return html;
}

// The string is built on the first call and lives until the program ends, so callers may keep the
// reference. C++ makes that first call safe from several threads.
const std::string& BoardStyle() {
  static const std::string style =
      R"(body { font-family: sans-serif; max-width: 48rem; margin: 1rem auto; padding: 0 1rem; }
table { border-collapse: collapse; width: 100%; }
th, td { text-align: left; padding: 0.2rem 0.5rem; border-bottom: 1px solid #ccc; }
form { display: flex; flex-wrap: wrap; gap: 0.5rem 1rem; align-items: center; }
output { flex-basis: 100%; }
)";
  return style;
}

// Sends the chosen file with the name; the board answers with the entry or
// the reason, shown under the form. The name is the one the game's page
// served here remembers, and the other way round.
const std::string& BoardScript() {
  // The name is brought to NFC before it is sent, because NameProblem refuses other forms. Replies
  // are put in as textContent, so nothing in them is read as markup. After a run is taken the page
  // waits 1.5 seconds, long enough to read the place, then reloads to show the new table.
  static const std::string script = R"('use strict';
const kName = 'zwerk-day-board-name';
try {
  document.getElementById('send').elements.name.value = localStorage.getItem(kName) || '';
} catch (e) {
  // A browser that keeps nothing.
}
document.getElementById('send').addEventListener('submit', async (event) => {
  event.preventDefault();
  const form = event.target;
  const said = form.elements.said;
  const file = form.elements.run.files[0];
  const name = form.elements.name.value.normalize('NFC');
  try {
    localStorage.setItem(kName, name);
  } catch (e) {
    // As above.
  }
  said.textContent = 'Playing the run again…';
  try {
    const answer = await fetch('/api/runs?name=' + encodeURIComponent(name),
                               {method: 'POST', body: file});
    const reply = await answer.json();
    if (answer.ok) {
      said.textContent = 'Level ' + reply.level + ': score ' + reply.score + ', place ' +
          reply.rank + '.';
      setTimeout(() => location.reload(), 1500);
    } else {
      said.textContent = 'Not taken: ' + reply.error;
    }
  } catch (e) {
    said.textContent = 'The board could not be reached: ' + e.message;
  }
});
)";
  return script;
}

}  // namespace zwerk::board
