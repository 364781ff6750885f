#pragma once

#include <QString>
#include <QStringView>

namespace quorta::css {

// What the end of a stretch of CSS is: where a property's name or a value is being typed.
struct Place
{
    enum Kind { None, PropertyName, Value } kind = None;
    qsizetype typedStart = 0; // where the name or value typed so far begins
    QString property;         // for Value, lower case
};

// Reads CSS up to its end: a style sheet (a style element's content), or only declarations (a
// style attribute's value). Comments, strings, selectors and at-rules' preludes are None.
Place placeAtEnd(QStringView css, bool declarationsOnly);

} // namespace quorta::css
