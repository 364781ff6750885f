// The site's reading of addresses over arbitrary text: the resolver ends with a path that has
// no "." or ".." left and stays below the root, and the links found in a page (its attributes'
// addresses, srcset's entries, CSS's url() and @import) lie inside the page.

#include "FuzzInput.h"

#include "site/LinkResolver.h"
#include "site/PageReferences.h"

#include <QString>

using namespace quorta;
using quorta::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::FuzzInput in(data, size);
    site::BaseFolder base;
    const int depth = in.below(4);
    for (int i = 0; i < depth; ++i)
        base.segments << QStringLiteral("d%1").arg(i);
    const QString text = QString::fromUtf8(in.rest());

    const site::Resolved r = site::resolve(text, base);
    if (r.kind == site::Resolved::Local) {
        for (const QString &segment : r.segments)
            require(!segment.isEmpty() && segment != u"." && segment != u"..", "a resolved path has plain names");
    }
    if (r.kind == site::Resolved::Outside)
        require(r.above > 0, "out of the site by at least one step");
    const site::BaseFolder moved = site::moveBase(base, text);
    require(moved.above >= 0, "a base above or at the root");

    const site::PageLinks links = site::findLinks(text);
    int last = 0;
    for (const site::PageReference &ref : links.references) {
        require(ref.start >= 0 && ref.length >= 0 && ref.start + ref.length <= text.size(), "a link inside the page");
        require(ref.start >= last || ref.element == u"style" || ref.attribute == u"url", "links in text order");
        last = ref.start;
        (void)site::resolve(ref.address, base);
    }
    for (const site::CssAddress &a : site::srcsetAddresses(text))
        require(a.start >= 0 && a.length > 0 && a.start + a.length <= text.size(), "a srcset entry inside");
    for (const site::CssAddress &a : site::cssAddresses(text))
        require(a.start >= 0 && a.length >= 0 && a.start + a.length <= text.size(), "a CSS address inside");
    (void)site::percentDecoded(text);
    return 0;
}
