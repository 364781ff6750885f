/*
 * Holds the waiting text as half-open spans in two lists, urgent and ordinary, which insert()
 * keeps sorted and disjoint. take() picks a piece and cuts it from both lists, so a stretch queued
 * in both is handed out once. After an edit, shift() has to run before add(), because add() takes
 * positions in the changed text.
 */
#include "spelling/CheckQueue.h"

#include <algorithm>

namespace quorta {

void CheckQueue::clear()
{
    m_urgent.clear();
    m_rest.clear();
}

void CheckQueue::insert(Spans &spans, int start, int end)
{
    if (end <= start)
        return;
    Spans out;
    out.reserve(spans.size() + 1);
    bool placed = false;
    for (const auto &[s, e] : spans) {
        // The comparisons are strict so that touching spans merge too: [0, 5) and [5, 9) become
        // [0, 9).
        if (e < start) {
            out.emplace_back(s, e);
        } else if (s > end) {
            if (!placed)
                out.emplace_back(start, end);
            placed = true;
            out.emplace_back(s, e);
        } else {
            start = std::min(start, s);
            end = std::max(end, e);
        }
    }
    if (!placed)
        out.emplace_back(start, end);
    spans = std::move(out);
}

void CheckQueue::remove(Spans &spans, int start, int end)
{
    Spans out;
    out.reserve(spans.size() + 1);
    for (const auto &[s, e] : spans) {
        // Cutting from the middle leaves two spans: [0, 10) without [3, 5) gives [0, 3) and [5,
        // 10).
        if (e <= start || s >= end) {
            out.emplace_back(s, e);
            continue;
        }
        if (s < start)
            out.emplace_back(s, start);
        if (e > end)
            out.emplace_back(end, e);
    }
    spans = std::move(out);
}

void CheckQueue::shift(Spans &spans, int pos, int removed, int inserted)
{
    const int delta = inserted - removed;
    Spans out;
    for (auto [s, e] : spans) {
        // A span ending exactly at pos counts as touched, so text typed at its end joins it. With
        // pos 10, 2 removed and 5 inserted, [8, 11) becomes [8, 15).
        if (e < pos) {
        } else if (s > pos + removed) {
            s += delta;
            e += delta;
        } else {
            // Overlaps the change: it grows to cover what came in its place.
            s = std::min(s, pos);
            e = std::max(pos + inserted, e + delta);
        }
        // A span whose text was deleted whole is empty by now and is dropped. The others go
        // through insert() because the change can make neighbours meet.
        if (e > s)
            insert(out, s, e);
    }
    spans = std::move(out);
}

void CheckQueue::add(int start, int end, bool urgent)
{
    insert(urgent ? m_urgent : m_rest, std::max(start, 0), end);
}

void CheckQueue::shift(int pos, int removed, int inserted)
{
    shift(m_urgent, pos, removed, inserted);
    shift(m_rest, pos, removed, inserted);
}

std::optional<CheckQueue::Piece> CheckQueue::take(int visibleStart, int visibleEnd, int most, bool onlyVisible)
{
    std::optional<Piece> piece;
    // Urgent spans come first even when they lie off screen and onlyVisible is set; hasVisible()
    // counts them the same way.
    if (!m_urgent.empty()) {
        const auto [s, e] = m_urgent.front();
        piece = Piece{s, std::min(e, s + most)};
    } else {
        for (const auto &[s, e] : m_rest) {
            if (e > visibleStart && s < visibleEnd) {
                // For [0, 5000), a screen of [1000, 4000) and most 2048, the piece is [1000,
                // 3048).
                const int from = std::max(s, visibleStart);
                piece = Piece{from, std::min({e, visibleEnd, from + most})};
                break;
            }
        }
        if (!piece && !onlyVisible && !m_rest.empty()) {
            const auto [s, e] = m_rest.front();
            piece = Piece{s, std::min(e, s + most)};
        }
    }
    if (piece) {
        remove(m_urgent, piece->start, piece->end);
        remove(m_rest, piece->start, piece->end);
    }
    return piece;
}

bool CheckQueue::hasVisible(int visibleStart, int visibleEnd) const
{
    if (!m_urgent.empty())
        return true;
    for (const auto &[s, e] : m_rest)
        if (e > visibleStart && s < visibleEnd)
            return true;
    return false;
}

long long CheckQueue::waiting() const
{
    long long n = 0;
    for (const auto &[s, e] : m_urgent)
        n += e - s;
    for (const auto &[s, e] : m_rest)
        n += e - s;
    return n;
}

} // namespace quorta
