#pragma once

#include <ostream>

#include "text/Buffer.h"

#include <functional>
#include <memory>
#include <string>

namespace quorta::test {

// One buffer under test together with whatever has to live as long as it (a text area).
class BufferUnderTest
{
public:
    virtual ~BufferUnderTest() = default;
    virtual Buffer &buffer() = 0;
};

// A named way to make a fresh buffer; the contract runs once for each.
struct BufferKind
{
    std::string name;
    std::function<std::unique_ptr<BufferUnderTest>()> make;
    friend void PrintTo(const BufferKind &kind, std::ostream *os) { *os << kind.name; }
};

} // namespace quorta::test
