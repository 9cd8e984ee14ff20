/*
 * Answers an empty summary for any key, the same answer as for a missing drawing.
 */
#include "ports/drawingsummaryport.h"

namespace {

class NullSummary final : public DrawingSummaryPort {
public:
    QString Resumendibujo(const QString&) override { return QString(); }
};

}  // namespace

DrawingSummaryPort& DrawingSummaryPort::nullImpl() {
    static NullSummary impl;
    return impl;
}
