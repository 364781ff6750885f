#pragma once

#include <QtGlobal>

namespace quorta {

// The sizes above which a page counts as large for one feature or another, in UTF-8 bytes, each
// with the reason it is where it is. The features' own constants refer to these.
namespace pageLimits {

// The page check runs at every pause below this and only on request above it: tidy reads a page
// this size in about a second, and a run at every pause would keep its thread busy for good.
inline constexpr qint64 kLiveCheckBytes = qint64(5) << 20;

// Above this the page check does not even run once when the page comes, only on F8 or when its
// list is opened: tidy holds about eight times the page while it reads it (a page of 100 MB: over
// 800 MB and 13 s), more than the editor holds for the page itself, for a list that shows the
// first thousand findings. A page this size costs it about 130 MB and two seconds.
inline constexpr qint64 kOpenCheckBytes = qint64(16) << 20;

// Above this the text area shows the page without wrapping and colouring, the only way it stays
// responsive (measured in bench/); the memory a page needs is estimated on the same line, as the
// style bytes go with the colouring.
inline constexpr qint64 kLargeDocumentBytes = qint64(8) << 20;

// The preview renders at every pause below this and only on request above it: the renderer works
// in its own process, but reading and laying out larger pages at every pause keeps it busy for
// seconds.
inline constexpr qint64 kLivePreviewBytes = qint64(10) << 20;

} // namespace pageLimits
} // namespace quorta
