#include "text/qt/LongLineSettings.h"

#include <Qsci/qsciscintilla.h>

namespace quorta {

void applyLongLineSettings(QsciScintilla &area)
{
    // Every key lays out the whole line it changes, piece by piece between style changes, and
    // Scintilla measures again every piece it does not find in this cache (pieces under 30
    // bytes only). Its 1024 entries hold too few of a minified page's tag names, attributes
    // and words; beyond 4096 nothing more was gained (bench/run.sh longlines).
    area.SendScintilla(QsciScintillaBase::SCI_SETPOSITIONCACHE, 16384UL);
}

} // namespace quorta
