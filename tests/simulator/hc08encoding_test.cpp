// Every instruction form of the HCS08, as sdas6808 encodes it (programs/forms.s), executed once on its own:
// the step must fetch exactly the encoded bytes, so its step text is the assembler's bytes and, unless the
// instruction transfers control, PC ends right after them.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include "hc08peer.h"
#include "simulator/hc08image.h"

using namespace hc08test;

namespace {

struct Form {
    int line = 0;
    uint16_t address = 0;
    QString bytes;     // hex digits, no blanks
    QString mnemonic;  // lower case
    QString text;      // the source statement
};

std::vector<Form> listedForms(const QString& listing) {
    static const QRegularExpression row(
        QStringLiteral("^\\s+([0-9A-F]{4})((?: [0-9A-F]{2})+)\\s+(\\d+)\\s+(?:\\w+:)?\\s*(\\w+)(.*)$"));
    std::vector<Form> forms;
    for (const QString& line : listing.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = row.match(line.trimmed().isEmpty() ? QString() : line);
        if (!m.hasMatch()) continue;
        Form form;
        form.address = static_cast<uint16_t>(m.captured(1).toUInt(nullptr, 16));
        form.bytes = m.captured(2).remove(QLatin1Char(' '));
        form.line = m.captured(3).toInt();
        form.mnemonic = m.captured(4).toLower();
        form.text = (m.captured(4) + m.captured(5)).simplified();
        forms.push_back(form);
    }
    return forms;
}

TEST(Hc08Encoding, EveryFormFetchesExactlyTheBytesTheAssemblerEncodes) {
    const QString listing = readText(imagesDir() + QStringLiteral("/forms.lst"));
    const Hc08Image image = hc08::parseImage(readText(imagesDir() + QStringLiteral("/forms.s19")));
    ASSERT_TRUE(image.ok());
    const std::vector<Form> forms = listedForms(listing);
    ASSERT_GE(forms.size(), 300u) << "the listing of forms.s was not read";

    static const QSet<QString> transfers = {"bra",  "brn",  "bhi",   "bls",   "bcc",   "bcs",   "bne",  "beq", "bhcc",
                                            "bhcs", "bpl",  "bmi",   "bmc",   "bms",   "bil",   "bih",  "bge", "blt",
                                            "bgt",  "ble",  "bsr",   "brset", "brclr", "jmp",   "jsr",  "rts", "rti",
                                            "swi",  "cbeq", "cbeqa", "cbeqx", "dbnz",  "dbnza", "dbnzx"};
    QSet<int> opcodes;
    for (const Form& form : forms) {
        SCOPED_TRACE(QStringLiteral("line %1: %2").arg(form.line).arg(form.text).toStdString());
        Hc08Cpu cpu;
        cpu.memory().fillDefault();
        for (const Hc08ImageBlock& block : image.blocks) {
            auto a = block.address;
            for (const uint8_t b : block.bytes) cpu.memory().write(a++, b);
        }
        Hc08Registers& r = cpu.registers();
        r.setHx(0x0200);
        r.sp = 0x0F00;
        r.pc = form.address;
        const bool executed = cpu.step();
        if (form.mnemonic == QLatin1String("bgnd")) {  // no background debug mode in the simulator
            EXPECT_FALSE(executed);
            EXPECT_EQ(cpu.stepText(), QStringLiteral("82:ERROR:"));
            continue;
        }
        EXPECT_TRUE(executed) << cpu.stepText().toStdString();
        EXPECT_EQ(cpu.stepText(), form.bytes);
        if (!transfers.contains(form.mnemonic)) {
            EXPECT_EQ(r.pc, form.address + form.bytes.size() / 2);
        }
        opcodes.insert(form.bytes.left(form.bytes.startsWith(QLatin1String("9E")) ? 4 : 2).toInt(nullptr, 16));
    }
    // Every opcode: 252 of the first page (all but BGND, 0x8D, 0xAC and the prefix 0x9E) and 47 of the second.
    EXPECT_EQ(opcodes.size(), 252u + 47u);
}

}  // namespace
