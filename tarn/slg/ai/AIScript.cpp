/*
 * Checks a compiled AI script image in place and then finds its commands by offset. AIScriptBind
 * locates both command tables through the data block, has checkTable walk each of them, and leaves
 * the view filled only when both pass. AIScriptCommandAt afterwards tests nothing but the image
 * pointer and the index, so it relies on a view from a successful bind. Words are read through
 * memcpy, so the image needs no particular alignment.
 */
#include "tarn/slg/ai/AIScript.h"

#include <cstring>

namespace {

uint32_t rd32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
uint16_t rd16(const uint8_t* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

int isImmediate(int32_t kind) {
    return kind != kAIOperandAbsent && kind != kAIOperandQuery && kind != kAIOperandArgument &&
           kind != kAIOperandVariable;
}

int usesDestination(int32_t code) {
    return (code >= kAICodeCalcRandom && code <= kAICodeCalcMod) || code == kAICodeGetFlag;
}

// One command table: every command inside the image, its operands sound.
const char* checkTable(const uint8_t* image, uint32_t size, uint32_t table, uint32_t* count) {
    // The offset is compared with the size first, so that size - table cannot wrap below zero.
    if (table > size || size - table < 4)
        return "command table out of the file";
    const uint32_t n = rd32(image + table);
    // Dividing the bytes left avoids the overflow that 4 * n could have: with 20 bytes from the
    // table on, at most (20 - 4) / 4 = 4 offsets pass.
    if (n > (size - table - 4) / 4)
        return "command count out of the file";
    *count = n;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t off = rd32(image + table + 4 + 4 * i);
        if (off > size - table || size - table - off < 8)
            return "command out of the file";
        const uint8_t* c = image + table + off;
        const uint32_t ops = rd16(c + 6);
        if (ops > (size - table - off - 8) / 8)
            return "operands out of the file";
        const int32_t code = static_cast<int32_t>(rd32(c));
        if (usesDestination(code)) {
            if (ops < 1)
                return "no destination variable";
            // The value word of operand 0 names the variable to write, whatever the operand's kind
            // is, so it is checked apart from the loop below.
            const int32_t dest = static_cast<int32_t>(rd32(c + 12));
            if (dest < 0 || dest >= kAIScriptVariables)
                return "destination variable out of range";
        }
        if (code == kAICodeSubModule && ops > kAIScriptArguments)
            return "too many sub-module arguments";
        for (uint32_t k = 0; k < ops; ++k) {
            const int32_t kind = static_cast<int32_t>(rd32(c + 8 + 8 * k));
            const int32_t value = static_cast<int32_t>(rd32(c + 12 + 8 * k));
            if (kind == kAIOperandVariable && (value < 0 || value >= kAIScriptVariables))
                return "variable number out of range";
            if (kind == kAIOperandArgument && (value < 1 || value > kAIScriptArguments))
                return "argument number out of range";
            // Operands 3 and 4 are the else and end command indexes. Only the else index may be
            // -1, for no else branch, and n itself is allowed as the place just past the last
            // command. Targets read from variables, arguments or queries are unknown here;
            // AINodeIf clamps the ones it jumps to.
            if (code == kAICodeIf && (k == 3 || k == 4) && isImmediate(kind) &&
                (value < (k == 3 ? -1 : 0) || value > static_cast<int32_t>(n)))
                return "'If' target out of the table";
        }
    }
    return nullptr;
}

}  // namespace

uint32_t AIScriptCommandSize(const uint8_t* command) {
    return 8u + 8u * rd16(command + 6);
}

int AIScriptBind(uint8_t* image, uint32_t size, AIScriptView* out, const char** reason) {
    *out = AIScriptView{};
    const char* why = nullptr;
    uint32_t flags = 0;
    if (!image || size < 16) {
        why = "no chunk header";
    } else {
        flags = rd32(image + 12);
        // If any of the top four flag bits is set, the count is read at byte 20 instead of byte 4.
        const uint32_t countAt = (flags >> 28) ? 20 : 4;
        const uint32_t data = rd32(image + 8);
        // A prepared image had its data block checked when it was bound.
        if (flags != kAIScriptPrepared && (size < countAt + 4 || rd32(image + countAt) == 0))
            why = "no data block";
        else if (data > size || size - data < 12)
            why = "data block out of the file";
        if (!why) {
            // The tables are checked as they read once the image is marked prepared (the
            // flags word may lie inside them).
            const uint32_t prepared = kAIScriptPrepared;
            std::memcpy(image + 12, &prepared, 4);
            const uint32_t mainOff = rd32(image + data + 4), scoreOff = rd32(image + data + 8);
            if (mainOff > size - data || scoreOff > size - data)
                why = "command table out of the file";
            out->mainTable = data + mainOff;
            out->scoreTable = data + scoreOff;
            if (!why)
                why = checkTable(image, size, out->mainTable, &out->mainCount);
            if (!why)
                why = checkTable(image, size, out->scoreTable, &out->scoreCount);
            // A refused image gets its own flags word back, so a later bind does not take it for a
            // prepared one.
            if (why)
                std::memcpy(image + 12, &flags, 4);
        }
    }
    if (why) {
        *out = AIScriptView{};
        if (reason)
            *reason = why;
        return 0;
    }
    out->image = image;
    out->size = size;
    return 1;
}

uint32_t AIScriptCommandAt(const AIScriptView& v, uint32_t table, uint32_t count, uint32_t index) {
    if (!v.image || index >= count)
        return 0;
    return table + rd32(v.image + table + 4 + 4 * index);
}
