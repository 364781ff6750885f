// axe-core's result as the preview helper reports it, read from arbitrary bytes and placed on an
// arbitrary page: it ends, says why when it gives no findings, and places each finding inside the
// page, at a '<' when the page holds its element, at line 1 otherwise. Element paths from the
// input are asked of the page's tree as well.

#include "FuzzInput.h"

#include "html/ElementPath.h"
#include "wcag/AxeFindings.h"

using namespace quorta;
using quorta::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::FuzzInput input(data, size);
    const QString page = QString::fromUtf8(input.bytes(4096));
    const QString path = QString::fromUtf8(input.bytes(256));
    const QByteArray json = input.rest();

    const html::TagPlace tag = html::ElementPlaces(page).place(path);
    require(!tag.found() || (tag.start < tag.end && tag.end <= page.size() && page[tag.start] == u'<'), "a path's tag in the page");
    if (const auto parsed = html::parsePath(path))
        require(html::parsePath(html::pathText(*parsed)) == parsed, "a path written again reads the same");

    const wcag::AxeOutcome outcome = wcag::parseAxeResult(json);
    require(outcome.ok == outcome.reason.isEmpty(), "a reason exactly when there are no findings");
    require(int(outcome.findings.size()) <= wcag::AxeOutcome::kMaxFindings, "at most the findings kept");
    for (const wcag::PlacedFinding &placed : wcag::placeFindings(page, outcome.findings)) {
        require(!placed.finding.text.isEmpty(), "a text for each finding");
        require(placed.line >= 1 && placed.column >= 1, "a line and column");
        if (placed.inSource)
            require(placed.start < placed.end && placed.end <= page.size() && page[placed.start] == u'<', "at its tag");
        else
            require(placed.start == 0 && placed.line == 1, "at line 1");
    }
    return 0;
}
