/*
 * Provides the two holders the buffer tests run on, one in memory and one over a text area.
 */
#pragma once

#include "buffer_contract.h"

#include "text/MemoryBuffer.h"
#include "text/qt/ScintillaBuffer.h"
#include "text/qt/TextArea.h"

namespace quorta::test {

class MemoryUnderTest final : public BufferUnderTest
{
public:
    Buffer &buffer() override { return m_buffer; }

private:
    MemoryBuffer m_buffer;
};

// The real text area; needs a QApplication.
class ScintillaUnderTest final : public BufferUnderTest
{
public:
    Buffer &buffer() override { return m_buffer; }
    TextArea &area() { return m_area; }

private:
    // Declared before the buffer that is built on it, so it exists first and is destroyed last.
    TextArea m_area;
    ScintillaBuffer m_buffer{m_area};
};

inline const BufferKind kMemory{"Memory", [] { return std::make_unique<MemoryUnderTest>(); }};
inline const BufferKind kScintilla{"Scintilla", [] { return std::make_unique<ScintillaUnderTest>(); }};

} // namespace quorta::test
