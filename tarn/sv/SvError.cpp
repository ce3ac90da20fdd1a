/*
 * Holds two tables of numbered messages, one for the library core and one for its object layer,
 * and finds the text of a code by hashing it. Start-up threads a table's rows into 32 chains, a
 * lookup walks one chain, and shutdown drops the chain heads so that lookups return null again.
 * Reporting is separate from the text: a reporter hands severity and code to one optional hook per
 * layer, and a hook that wants words calls the find function itself.
 */
#include "tarn/sv/SvError.h"

#include "tarn/sv/system/SvMemorySegment.h"

namespace {

// The rows are writable because linkTable stores the chain links in them. Row order and gaps in
// the numbering don't matter to a lookup: a code with no row, such as 90, yields null. The last
// row has to keep the code that SvInitErrorTables passes as sentinel, 109; a new row goes before
// it, and a new highest code means moving the sentinel in both places.
SvErrorEntry g_SvCoreErrorTable[] = {
    {1, "Bad compiler setting.", nullptr},
    {2, "Allocation failed.", nullptr},
    {3, "Shader System failed.", nullptr},
    {4, "Primitive System failed.", nullptr},
    {5, "Model System failed.", nullptr},
    {6, "Bad data tag.", nullptr},
    {7, "Bad data align.", nullptr},
    {8, "Bad memory align.", nullptr},
    {9, "Bad handle.", nullptr},
    {10, "Bad render target count.", nullptr},
    {11, "Bad model data.", nullptr},
    {12, "Bad motion data.", nullptr},
    {13, "Bad texture data.", nullptr},
    {14, "Bad CLUT data.", nullptr},
    {15, "Bad camera data.", nullptr},
    {16, "Bad camera-motion data.", nullptr},
    {17, "Bad light data.", nullptr},
    {18, "Bad light-motion data.", nullptr},
    {19, "Bad screen data.", nullptr},
    {20, "Bad screen-motion data.", nullptr},
    {21, "Bad motion blend data.", nullptr},
    {22, "Bad material motion data.", nullptr},
    {23, "Bad stack release.", nullptr},
    {24, "Stack overflowed.", nullptr},
    {25, "Local memory alloc failed.", nullptr},
    {26, "Detect leak on local memory.", nullptr},
    {27, "Bad texture id.", nullptr},
    {28, "Bad texture stage.", nullptr},
    {29, "Bad texture scroll layer.", nullptr},
    {30, "Invalid texture handle.", nullptr},
    {31, "Invalid clut handle.", nullptr},
    {32, "Bad motion version.", nullptr},
    {33, "Bad material motion version.", nullptr},
    {34, "Bad node number.", nullptr},
    {35, "Bad node count.", nullptr},
    {36, "Unknown texture type.", nullptr},
    {37, "Unknown clut type.", nullptr},
    {38, "Pointer information data is not found.", nullptr},
    {39, "Pointer information data is already applied.", nullptr},
    {40, "Pointer information data is not applied.", nullptr},
    {41, "Bad chunk resolve information data.", nullptr},
    {42, "Endian information data is not found.", nullptr},
    {43, "Bad chunk endian information data.", nullptr},
    {44, "Color order information data is not found.", nullptr},
    {45, "Bad chunk color order information data.", nullptr},
    {48, "CommandBuffer memory short.", nullptr},
    {49, "CommandBuffer create failed.", nullptr},
    {50, "CommandBuffer re-enter.", nullptr},
    {51, "CommandBuffer not begin.", nullptr},
    {52, "CommandBuffer not end.", nullptr},
    {53, "CommandBuffer begin failed.", nullptr},
    {54, "CommandBuffer end failed.", nullptr},
    {55, "CommandBuffer overruns.", nullptr},
    {56, "CommandBuffer clushed.", nullptr},
    {57, "Illegal CommandBuffer mark.", nullptr},
    {58, "Plugin id is not found.", nullptr},
    {59, "Bad store setup.", nullptr},
    {60, "Null packet.", nullptr},
    {61, "Bad primitive packet.", nullptr},
    {62, "NULL primitive packet.", nullptr},
    {63, "Bad render texture size.", nullptr},
    {64, "Bad render texture format.", nullptr},
    {65, "Bad MacroBlock texture format.", nullptr},
    {66, "Bad glare texture size.", nullptr},
    {67, "Bad glare texture format.", nullptr},
    {68, "Bad matrix access.", nullptr},
    {69, "Frame buffer capture failed.", nullptr},
    {70, "Texture capture failed.", nullptr},
    {71, "Unknown texture surface format.", nullptr},
    {72, "Bad texture mipmap level.", nullptr},
    {73, "Function is not implemented.", nullptr},
    {74, "Function is not supported.", nullptr},
    {75, "Bad Argument.", nullptr},
    {76, "Bad shape target data.", nullptr},
    {77, "Bad morph data.", nullptr},
    {78, "Bad morph list data.", nullptr},
    {79, "Bad morph motion data.", nullptr},
    {80, "Invalid Morph Motion.", nullptr},
    {81, "Invalid Morph Motion Target.", nullptr},
    {82, "Bad morph model data.", nullptr},
    {83, "No shape blend function.", nullptr},
    {84, "Bad particle birth type.", nullptr},
    {85, "Bad particle division type.", nullptr},
    {86, "Bad particle rotation type.", nullptr},
    {87, "Bad sprite data.", nullptr},
    {88, "Bad sprite scene number.", nullptr},
    {89, "Bad sprite motion number.", nullptr},
    {91, "Bad sprite shot data.", nullptr},
    {92, "Bad sprite inherit flag.", nullptr},
    {93, "Bad Ik data.", nullptr},
    {94, "Bad Ik data number.", nullptr},
    {95, "Bad LOD level.", nullptr},
    {96, "Bad Attach setting.", nullptr},
    {97, "Bad Shader setup.", nullptr},
    {98, "Bad Shader light number.", nullptr},
    {99, "Bad Shader light type.", nullptr},
    {100, "Overlap Vertex Format ID.", nullptr},
    {101, "Vertex Format Instance remains.", nullptr},
    {102, "Volume shader not found.", nullptr},
    {103, "Solvane Buffer is not enough.", nullptr},
    {104, "Memory Segment init failed.", nullptr},
    {105, "Bad Memory Segment block.", nullptr},
    {106, "Synch Buffer is locked.", nullptr},
    {107, "Synch Buffer is not locked.", nullptr},
    {109, nullptr, nullptr},
};
// Numbered independently of the core table: 13 is bad texture data there and framebuffer memory
// overflow here, so a code means nothing without knowing which reporter sent it. The closing row
// 154 is matched by the argument in SvInitObjectErrorTable.
SvErrorEntry g_SvObjectErrorTable[] = {
    {1, "Graphics System Heap is not ready.", nullptr},
    {2, "Object manager is not ready.", nullptr},
    {3, "Texture system is not ready.", nullptr},
    {4, "Buffer system is not ready.", nullptr},
    {5, "Env system is not ready.", nullptr},
    {6, "Light system is not ready.", nullptr},
    {7, "Debug-print system is not ready.", nullptr},
    {8, "Graphics System Heap allocation failed.", nullptr},
    {9, "System buffer overruns.", nullptr},
    {10, "System buffer crushed.", nullptr},
    {11, "Entry work allocation failed.", nullptr},
    {12, "Bad display mode.", nullptr},
    {13, "Framebuffer memory overflowed.", nullptr},
    {14, "Bad callback ID.", nullptr},
    {15, "Callback entry full.", nullptr},
    {16, "Object manager init failed.", nullptr},
    {17, "Object manager is remaining.", nullptr},
    {18, "Object manager exists.", nullptr},
    {19, "No object manager.", nullptr},
    {20, "Object manager found some remaining container on memory.", nullptr},
    {21, "Container allocation failed.", nullptr},
    {22, "Container was deleted before destroy.", nullptr},
    {23, "Texture system exists.", nullptr},
    {24, "Texture system init failed.", nullptr},
    {25, "No texture system.", nullptr},
    {26, "Texture system detected texture-unit leak.", nullptr},
    {27, "Texture system has no heap.", nullptr},
    {28, "Bad texture data vertsion.", nullptr},
    {29, "Bad texture format.", nullptr},
    {30, "Texture allocation failed.", nullptr},
    {31, "Texture VRAM is full.", nullptr},
    {32, "Empty texture surface.", nullptr},
    {33, "Bad clut surface count.", nullptr},
    {34, "Bad texture-surface format.", nullptr},
    {35, "Texture surface allocation failed.", nullptr},
    {36, "Texture surface creation failed.", nullptr},
    {37, "Invalid texture format.", nullptr},
    {38, "Bad texture-unit format.", nullptr},
    {39, "Texture-unit creation failed.", nullptr},
    {40, "Texture-unit allocation failed.", nullptr},
    {41, "Texture does not have clut.", nullptr},
    {42, "Bad clut instance.", nullptr},
    {43, "Set clut failed.", nullptr},
    {44, "Empty texture CG.", nullptr},
    {45, "Empty texture clut.", nullptr},
    {46, "Texture reload failed.", nullptr},
    {47, "Texture unit is locked.", nullptr},
    {48, "Texture unit is not locked.", nullptr},
    {49, "Texture buffer cannot lock.", nullptr},
    {50, "Texture pixel conversion failed.", nullptr},
    {51, "Buffer texture creation failed.", nullptr},
    {52, "Memory texture creation failed.", nullptr},
    {53, "Color target texture creation failed.", nullptr},
    {54, "Depth target texture creation failed.", nullptr},
    {55, "Display buffer texture creation failed.", nullptr},
    {56, "Draw buffer texture creation failed.", nullptr},
    {57, "Depth buffer texture creation failed.", nullptr},
    {58, "Bad texture index.", nullptr},
    {59, "Texture is empty.", nullptr},
    {60, "Texture surface is empty.", nullptr},
    {61, "Texture unit is empty.", nullptr},
    {62, "Texture VRAM setup failed.", nullptr},
    {63, "Clut system exists.", nullptr},
    {64, "Clut system init failed.", nullptr},
    {65, "No clut system.", nullptr},
    {66, "Clut system detected clut-unit leak.", nullptr},
    {67, "Bad Clut data vertsion.", nullptr},
    {68, "Bad Clut format.", nullptr},
    {69, "Empty Clut surface.", nullptr},
    {70, "Clut allocation failed.", nullptr},
    {71, "Clut surface  creattion failed.", nullptr},
    {72, "Clut surface is empty.", nullptr},
    {73, "Clut unit buffer allocation failed.", nullptr},
    {74, "Bad Clut unit format.", nullptr},
    {75, "Clut unit is locked.", nullptr},
    {76, "Clut unit is not locked.", nullptr},
    {77, "Clut buffer cannot lock.", nullptr},
    {78, "Bad clut color format.", nullptr},
    {79, "Bad clut color count.", nullptr},
    {80, "Clut unit is empty.", nullptr},
    {81, "Model data is not set.", nullptr},
    {82, "Bad model chunk data.", nullptr},
    {83, "Bad model data type.", nullptr},
    {84, "Motion data is not set.", nullptr},
    {85, "Bad motion chunk data.", nullptr},
    {86, "Bad motion data type.", nullptr},
    {87, "Material motion data is not set.", nullptr},
    {88, "Bad material motion chunk data.", nullptr},
    {89, "Bad material motion data type.", nullptr},
    {90, "IK data is not set.", nullptr},
    {91, "Bad IK chunk data.", nullptr},
    {92, "Invalid IK handle.", nullptr},
    {93, "IK buffer allocation failed.", nullptr},
    {94, "Bad shape target chunk data.", nullptr},
    {95, "Bad morph motion chunk data.", nullptr},
    {96, "Morph creation failed.", nullptr},
    {97, "Invalid morph handle.", nullptr},
    {98, "Invalid morph target handle.", nullptr},
    {99, "Bad morph target index.", nullptr},
    {100, "Bad morph vertex format.", nullptr},
    {101, "Bad morph model data.", nullptr},
    {102, "Bad node number.", nullptr},
    {103, "Camera creation failed.", nullptr},
    {104, "Camera motion creation failed.", nullptr},
    {105, "Light creation failed.", nullptr},
    {106, "Light motion creation failed.", nullptr},
    {107, "Bad light ID.", nullptr},
    {108, "Screen creation failed.", nullptr},
    {109, "Screen motion creation failed.", nullptr},
    {110, "Matrix stack was overflowed.", nullptr},
    {111, "Matrix stack was underflowed.", nullptr},
    {112, "Debug print stack failed.", nullptr},
    {113, "Debug print stack was underflowed.", nullptr},
    {114, "Debug print system find some remaining stack.", nullptr},
    {115, "Env creation failed.", nullptr},
    {116, "Env entry-buffer allocation failed.", nullptr},
    {117, "Env does not have any screen.", nullptr},
    {118, "Bad multi texture stage number.", nullptr},
    {119, "Duplicate use volume declarations.", nullptr},
    {120, "Use volume declarations was too much.(max 8)", nullptr},
    {121, "Render texture buffer setup failed.", nullptr},
    {122, "Render texture frame setup failed.", nullptr},
    {123, "Bad layer number.", nullptr},
    {124, "Stencil volume buffer setup failed.", nullptr},
    {125, "Bad texture buffer for stencil volume.", nullptr},
    {126, "Color filter buffer setup failed.", nullptr},
    {127, "Glare filter buffer setup failed.", nullptr},
    {128, "Bad texture uv-set.", nullptr},
    {129, "Bad multi texture stage number.", nullptr},
    {130, "Object Attach failed.", nullptr},
    {131, "Primitive begin re-entered.", nullptr},
    {132, "Primitive end mismatched.", nullptr},
    {133, "Primitive begin is missing.", nullptr},
    {134, "Primitive type is not set.", nullptr},
    {135, "Primitive texture is not set.", nullptr},
    {136, "Bad primitive vertex type.", nullptr},
    {137, "Bad primitive vertex count.", nullptr},
    {138, "Primitive function call was not correct.", nullptr},
    {139, "Unexpected system error.", nullptr},
    {140, "Bad BSP model chunk data.", nullptr},
    {141, "Bad BSP model data type.", nullptr},
    {142, "BSP model called bad method.", nullptr},
    {143, "Sprite creation failed.", nullptr},
    {144, "Sprite memory allocation failed.", nullptr},
    {145, "Bad LOD Level.", nullptr},
    {146, "Texture capturing memory allocation failed.", nullptr},
    {147, "Texture capture surface creation failed.", nullptr},
    {148, "Bad Texture Surface.", nullptr},
    {149, "Texture capture failed.", nullptr},
    {150, "Synch buffercreation failed.", nullptr},
    {151, "Bad synch buffer alignment.", nullptr},
    {152, "Synch buffer overruns.", nullptr},
    {153, "Not implemented function.", nullptr},
    {154, nullptr, nullptr},
};

// One table's chain heads and reporting settings. A bucket holds the codes with the same remainder
// modulo 32, and a null head is an empty chain. The heads point into the static tables, so nothing
// here is allocated or freed.
struct SvErrorState {
    SvErrorEntry* buckets[kSvErrorBuckets];
    SvErrorHook hook;
    SvPrintFunction print;
    int level;
    int secondLevel;
};

// Both start zeroed, so before the init functions run every lookup walks an empty chain and
// returns null, and a core report finds no hook and does nothing.
SvErrorState g_core{};
SvErrorState g_object{};

// Threads every row before the sentinel onto the front of its bucket. Later rows therefore come
// first: core codes 1, 33, 65 and 97 all have remainder 1, and bucket 1 ends up as 97, 65, 33, 1.
// If a code were entered twice, the later row would be the one found. The table must contain the
// sentinel code, since nothing else ends the loop.
void linkTable(SvErrorState& state, SvErrorEntry* table, int32_t sentinel) {
    // Clearing the heads first lets the init run again. Without it the first row of a bucket would
    // link to the old chain, which contains that same row, and a search for an absent code would
    // go round for ever.
    for (auto& head : state.buckets)
        head = nullptr;
    // The test comes before the body, so the sentinel row is left out of the chains and its null
    // message can't be returned.
    for (SvErrorEntry* e = table; e->code != sentinel; ++e) {
        SvErrorEntry*& head = state.buckets[e->code % kSvErrorBuckets];
        e->next = head;
        head = e;
    }
}

// Hashes the code to a bucket and compares the full code along the chain. For 43 in the core table
// the bucket is 43 % 32 = 11, whose chain is 107, 75, 43, 11, so the third row matches. The
// returned text is the table's own literal and stays valid for the whole run.
const char* findIn(const SvErrorState& state, int code) {
    // Rejects negative codes before the remainder is taken, since in C++ it would be negative too
    // and fall outside the buckets. Zero is refused with them; no row uses it.
    if (code <= 0)
        return nullptr;
    for (const SvErrorEntry* e = state.buckets[code % kSvErrorBuckets]; e; e = e->next) {
        if (e->code == code)
            return e->message;
    }
    return nullptr;
}

}  // namespace

// Brings the core side to its starting state and can be repeated. Hook and print function are
// dropped, so whoever wants them has to install them after this call, while an object-layer hook
// set earlier stays in place.
void SvInitErrorTables() {
    linkTable(g_core, g_SvCoreErrorTable, 109);
    SvSystemSetReporters(&SvReportError, &SvReportObjectError);
    g_core.level = 3;
    g_core.secondLevel = 1;
    g_core.print = nullptr;
    g_core.hook = nullptr;
}

// Only the heads are cleared. The links inside the rows keep their old values, which no longer
// matter, since linkTable rewrites each one before a head can reach it. The hook and print
// function remain installed, so reports are still forwarded after this.
void SvTermErrorTables() {
    for (auto& head : g_core.buckets)
        head = nullptr;
}

// The hook runs synchronously inside the call that reports, so it must suit every context that
// reports. The numbers are passed as they come, without a range check or a table lookup; a code
// with no row still arrives.
void SvReportError(int severity, int code) {
    if (g_core.hook)
        g_core.hook(severity, code);
}

void SvSetErrorHook(SvErrorHook hook) {
    g_core.hook = hook;
}

SvErrorHook SvGetErrorHook() {
    return g_core.hook;
}

void SvSetPrintFunction(SvPrintFunction fn) {
    g_core.print = fn;
}

SvPrintFunction SvGetPrintFunction() {
    return g_core.print;
}

const char* SvFindErrorMessage(int code) {
    return findIn(g_core, code);
}

// Runs at the start of SvSystemInit. Unlike the core init it leaves the hook alone, so a hook
// installed beforehand also receives the reports made while the system starts.
void SvInitObjectErrorTable() {
    linkTable(g_object, g_SvObjectErrorTable, 154);
    g_object.level = 3;
}

void SvTermObjectErrorTable() {
    for (auto& head : g_object.buckets)
        head = nullptr;
}

namespace {
// Kept outside g_object, so linking or dropping the object table never touches it. Only
// SvSetObjectErrorHook writes it.
SvErrorHook g_objectHook = nullptr;
}

// SvSystemInit and SvEndFrame send their failures through here with severity 4. After an overrun
// report from SvEndFrame the program stops as soon as the hook returns, so the hook must have
// finished its output by then.
void SvReportObjectError(int severity, int code) {
    if (g_objectHook)
        g_objectHook(severity, code);
}

void SvSetObjectErrorHook(SvErrorHook hook) {
    g_objectHook = hook;
}

// Same search over the object chains: 129 gives bucket 1, where it is the first row because it was
// linked last.
const char* SvFindObjectErrorMessage(int code) {
    return findIn(g_object, code);
}
