#pragma once
// The compiled AI script (".nad", little-endian): a chunk header, a data block with the offsets
// of the main and the score command tables, each a count and that many offsets (from the
// table) of commands {code, flags, operand count, operands of kind and value}. Binding checks
// every offset, count and operand against the image, then marks the image prepared (flags
// word 0x100); commands stay reached by offset.
#include <cstdint>

// Command codes.
constexpr int32_t kAICodeThinkEnd = -1;
constexpr int32_t kAICodeIf = 0x00010001;
constexpr int32_t kAICodeSubModule = 0x00020001;
constexpr int32_t kAICodeSubModuleEnd = 0x00020002;
constexpr int32_t kAICodeCalcRandom = 0x00030001;
constexpr int32_t kAICodeCalcSet = 0x00030002;
constexpr int32_t kAICodeCalcAdd = 0x00030003;
constexpr int32_t kAICodeCalcSub = 0x00030004;
constexpr int32_t kAICodeCalcMul = 0x00030005;
constexpr int32_t kAICodeCalcDiv = 0x00030006;
constexpr int32_t kAICodeCalcMod = 0x00030007;
constexpr int32_t kAICodeGetFlag = 0x00040001;
constexpr int32_t kAICodeSetFlag = 0x00040002;
constexpr int32_t kAICodeEndRequest = 0x01010001;
constexpr int32_t kAICodeNoAction = 0x01090002;
constexpr int32_t kAICodeScoreAdd = 0x04010001;
constexpr int32_t kAICodeScoreSub = 0x04010002;
constexpr int32_t kAICodeSetForceMode = 0x08010001;
constexpr int32_t kAICodeSetForceActionCount = 0x08020001;
constexpr int32_t kAICodeApplyForceActionCount = 0x08020002;
constexpr int32_t kAICodeSetForceScoreThreshold = 0x08020003;
constexpr int32_t kAICodeForceNoAction1 = 0x08030001;
constexpr int32_t kAICodeForceNoAction2 = 0x08030002;

// Operand kinds.
constexpr int32_t kAIOperandAbsent = -1;
constexpr int32_t kAIOperandQuery = 1;
constexpr int32_t kAIOperandArgument = 3;
constexpr int32_t kAIOperandVariable = 4;

constexpr uint32_t kAIScriptPrepared = 0x100;
constexpr int32_t kAIScriptVariables = 32;
constexpr int32_t kAIScriptArguments = 16;

// A bound script: the image and where its tables lie.
struct AIScriptView {
    const uint8_t* image = nullptr;
    uint32_t size = 0;
    uint32_t mainTable = 0;
    uint32_t scoreTable = 0;
    uint32_t mainCount = 0;
    uint32_t scoreCount = 0;
};

// Checks a script image and marks it prepared; 0 with the reason when it is refused.
int AIScriptBind(uint8_t* image, uint32_t size, AIScriptView* out, const char** reason);
// The offset of command `index` of a table (the table's offset given), 0 past its end.
uint32_t AIScriptCommandAt(const AIScriptView& view, uint32_t table, uint32_t count,
                           uint32_t index);
// The size of a command record: 8 + 8 n.
uint32_t AIScriptCommandSize(const uint8_t* command);
