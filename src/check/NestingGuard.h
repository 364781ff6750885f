#pragma once

#include <QStringView>

namespace quorta::nestingGuard {

// Deeper than this, tidy's time grows past what a check may take (and it recurses).
constexpr int kMaxDepth = 2000;
// More attributes than this in one tag, and tidy's time grows with their square: it walks the
// tag's attributes for each one it adds and compares each with all the others.
constexpr int kMaxAttributes = 1000;

// tidy walks its open elements at every tag: its time grows with the depth at each tag summed up.
// A page may have this much of that sum per byte (and a fixed amount besides), about 0.7 s of tidy
// for a page of 1 MB; a page of real markup has a few per byte.
constexpr qint64 kDepthSumPerByte = 64;
constexpr qint64 kDepthSumBase = qint64(16) << 20;

// How deeply the page's tags nest at most, counting the elements whose end tag the page must
// write (void elements, those with an optional end tag and "<.../>" do not count). Stops
// counting once past limit.
int depth(QStringView text, int limit = kMaxDepth);

// What of a page tidy may be given: the depth as depth() counts it and the sum of the depths at
// every tag, up to the first tag with more than attributeLimit attributes (a start tag, or an XML
// declaration, whose attributes tidy reads too), whose '<' is crowdedAt (-1: none). Stops reading
// once past any limit.
struct Reading
{
    int depth = 0;
    qint64 depthSum = 0;
    int crowdedAt = -1;
    // Too deep, or too many tags too deep, for tidy.
    bool tooDeep = false;
};
Reading read(QStringView text, int depthLimit = kMaxDepth, int attributeLimit = kMaxAttributes,
             qint64 depthSumLimit = -1);

// False when the page nests too deeply to be given to tidy.
inline bool allows(QStringView text)
{
    return !read(text).tooDeep;
}

} // namespace quorta::nestingGuard
