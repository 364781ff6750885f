#pragma once

#include "check/CheckMessage.h"
#include "check/PageRules.h"
#include "encoding/PageEncoding.h"

#include <QString>

namespace quorta::pageChecker {

// How many of tidy's messages one run takes in before it counts the rest only.
constexpr int kTidyLimit = 20000;

// Checks the page as it would be saved: its text in its encoding through tidy, the messages in
// German with their levels and marks, in text order. Blocks for as long as tidy takes; the page
// check calls it on its worker. A page that nests too deeply is not given to tidy. The findings of
// rules, when given, join tidy's in text order under the same limit.
CheckResult check(const QString &text, PageEncoding encoding, const PageRules *rules = nullptr);

// The key and German sentence of the warning at a tag with more attributes than tidy is given
// (nestingGuard::kMaxAttributes): the check reads the page up to that tag.
inline constexpr char kCrowdedTagKey[] = "QUORTA_CROWDED_TAG";
QString crowdedTagText();

// The German sentence for a page too deep to check.
QString tooDeepText();

} // namespace quorta::pageChecker
