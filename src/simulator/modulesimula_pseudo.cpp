#include "simulator/modulesimula_pseudo.h"

#include "platform/basictext.h"

using namespace txt;

namespace Modulesimula {
namespace {

QString& pseudoText() {
    static QString text;
    return text;
}

}  // namespace

void Fijapseudocodigo(const QString& text) {
    QString kept = text;
    const int open = InStr(kept, QStringLiteral("{"));
    if (open > 0) kept = Mid(kept, open);
    const int close = InStrRev(kept, QStringLiteral("}"));
    if (close > 1) kept = Left(kept, close);
    pseudoText() = kept;
}

QString pseudoCode() { return pseudoText(); }

}  // namespace Modulesimula
