// The one tokenizer of HTML over arbitrary pages: it ends, its tokens lie in the text in order
// and cover it, and a reading taken up where an earlier one over the page's first part stopped
// (its resume()) goes on exactly as the reading of the whole page does.

#include "FuzzInput.h"

#include "html/Tokenizer.h"

#include <QString>
#include <vector>

using namespace quorta;
using quorta::fuzz::require;

namespace {

struct Seen
{
    html::Token token;
    std::vector<html::Attribute> attributes;
};

std::vector<Seen> read(html::Tokenizer &t, int size)
{
    std::vector<Seen> out;
    html::Token token;
    int last = -1;
    while (t.next(token)) {
        require(token.start >= 0 && token.start <= token.end && token.end <= size, "a token inside the text");
        require(token.start >= last, "tokens in order");
        require(token.end > token.start || !token.complete, "no empty token");
        require(token.nameStart >= token.start && token.nameStart <= token.nameEnd && token.nameEnd <= token.end,
                "its name inside the token");
        const bool tag = token.kind == html::TokenKind::StartTag || token.kind == html::TokenKind::EndTag;
        std::vector<html::Attribute> attributes = tag ? t.attributes() : std::vector<html::Attribute>();
        for (const html::Attribute &a : attributes) {
            require(a.nameStart >= token.start && a.nameStart <= a.nameEnd && a.nameEnd <= token.end, "attribute name inside");
            require(a.valueStart < 0 || (a.valueStart >= a.nameEnd && a.valueStart <= a.valueEnd && a.valueEnd <= token.end),
                    "attribute value inside");
        }
        require(token.complete || token.end == size, "only the last token is cut off");
        last = token.end;
        out.push_back({token, std::move(attributes)});
        require(out.size() <= size_t(size) + 1, "the reading ends");
    }
    require(t.resume().pos >= 0 && t.resume().pos <= size, "resume inside the text");
    return out;
}

bool same(const Seen &a, const Seen &b)
{
    if (a.token.kind != b.token.kind || a.token.start != b.token.start || a.token.end != b.token.end
        || a.token.nameStart != b.token.nameStart || a.token.nameEnd != b.token.nameEnd
        || a.token.selfClosing != b.token.selfClosing || a.token.raw != b.token.raw || a.attributes.size() != b.attributes.size())
        return false;
    for (size_t k = 0; k < a.attributes.size(); ++k) {
        const html::Attribute &x = a.attributes[k], &y = b.attributes[k];
        if (x.nameStart != y.nameStart || x.nameEnd != y.nameEnd || x.valueStart != y.valueStart || x.valueEnd != y.valueEnd)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::FuzzInput in(data, size);
    const int cuts = 1 + in.below(4);
    std::vector<int> places;
    for (int k = 0; k < cuts; ++k)
        places.push_back(in.below(1 << 16));
    const QString page = QString::fromUtf8(in.rest());
    const int n = int(page.size());

    html::Tokenizer whole(page);
    const std::vector<Seen> all = read(whole, n);
    // Text between the tokens is only ever what the tokenizer drops ("</>").
    for (size_t k = 1; k < all.size(); ++k)
        require(all[k].token.start == all[k - 1].token.end || QStringView(page).mid(all[k - 1].token.end, 3) == u"</>",
                "tokens cover the text");

    for (int place : places) {
        const int cut = n == 0 ? 0 : place % (n + 1);
        html::Tokenizer first(QStringView(page).first(cut));
        read(first, cut);
        const html::Resume r = first.resume();
        require(r.pos <= cut, "resume before the cut");
        html::Tokenizer rest(page, 0, r);
        const std::vector<Seen> after = read(rest, n);
        // The whole reading's token that holds r.pos, or the first after it.
        size_t at = 0;
        while (at < all.size() && all[at].token.end <= r.pos && !(all[at].token.start == r.pos && all[at].token.end == r.pos))
            ++at;
        if (at == all.size()) {
            require(after.empty() || (after.size() == 1 && after[0].token.start == n), "nothing after the end");
            continue;
        }
        require(!after.empty(), "a reading after the cut");
        if (all[at].token.start == r.pos)
            require(same(after[0], all[at]), "the same first token");
        require(after[0].token.kind == all[at].token.kind && after[0].token.end == all[at].token.end,
                "the first token ends where the whole reading's does");
        require(after.size() == all.size() - at, "as many tokens after the cut");
        for (size_t k = 1; k < after.size(); ++k)
            require(same(after[k], all[at + k]), "the same tokens after the cut");
    }
    return 0;
}
