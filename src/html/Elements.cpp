/*
 * Tells what kind of element a name stands for: the name is folded to lower case in a small
 * buffer, then found in the sorted table by binary search.
 */
#include "html/Elements.h"

#include <algorithm>
#include <cstring>

namespace quorta::html {

unsigned categories(QStringView name)
{
    // Longer than any element of the table, or not ASCII: no category.
    char lower[16];
    // At most 15 characters pass, which leaves room for the closing zero that strcmp needs.
    if (name.isEmpty() || name.size() >= qsizetype(sizeof lower))
        return 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        if (c >= 0x80 || c == 0)
            return 0;
        lower[i] = char(c >= 'A' && c <= 'Z' ? c + 32 : c);
    }
    lower[name.size()] = '\0';
    const std::vector<ElementCategories> &table = elementCategories();
    const auto it = std::lower_bound(table.begin(), table.end(), lower,
                                     [](const ElementCategories &e, const char *n) { return std::strcmp(e.name, n) < 0; });
    return it != table.end() && std::strcmp(it->name, lower) == 0 ? it->categories : 0;
}

} // namespace quorta::html
