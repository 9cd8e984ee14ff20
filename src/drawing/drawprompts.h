#pragma once
// The prompts of the drawing editor, shown in the drawing window's text panel (ports/drawingpromptport.h).
#include <QString>

namespace Modulegral {

// Each answers "" when cancelled or while a prompt of the same kind waits: one line; a multi-line text (lines
// joined by CR LF); a list (left box, the right one read-only and empty); two lists (left text, "|" and right text).
QString Digitalinea(const QString& title, const QString& message, const QString& deflt);
QString Digitatexto(const QString& title, const QString& message, const QString& deflt);
QString Digitalista(const QString& title, const QString& message, const QString& deflt);
QString Digitaarreglo(const QString& title, const QString& message, const QString& deflt, const QString& second);

}  // namespace Modulegral
