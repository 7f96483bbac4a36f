// scene_loader_fuzz.cpp — any bytes as a scene file, and as a prefab that a scene includes
// (beside the game's real prefabs): the load builds the scene or fails with one line
// "file: object path: field: what is wrong"; it never crashes, hangs or overflows the stack.
// The content files' quick JSON reader gives the library parser's document for the same bytes.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "fuzz_support.h"
#include "platform/content/content_json.h"
#include "platform/content/parsed_files.h"
#include "platform/content/scene_loader.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

Engine* engine = nullptr;
fs::path content;

void expectOneLine(const std::unique_ptr<Scene>& scene, const std::string& error) {
    if (scene) return;
    if (error.empty()) fuzz::broken("a failed load gave no error");
    if (error.find(": ") == std::string::npos) fuzz::broken("the load error names no file: " + error);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine = new Engine;
    engine->log().setEcho(false);
    // A content folder of our own, whose prefab folders are the game's.
    content = fuzz::scratch() / "content";
    fs::create_directories(content / "prefabs");
    for (auto& entry : fs::directory_iterator(fs::path(TRACKWORKS_FUZZ_CONTENT_DIR) / "prefabs"))
        if (entry.is_directory())
            fs::create_directory_symlink(entry.path(), content / "prefabs" / entry.path().filename());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ParsedFiles::shared().clear();  // the file below changes every run, maybe within one clock tick
    std::ofstream(content / "prefabs" / "fuzz.json", std::ios::binary | std::ios::trunc) << text;
    const SceneLoader loader(content);

    const json doc = json::parse(text, nullptr, false);
    const json quick = parseContentJson(text);
    if (quick.is_discarded() != doc.is_discarded())
        fuzz::broken(doc.is_discarded() ? "the quick reader took text the library refuses"
                                        : "the quick reader refused text the library takes");
    // dump() tells a double from a whole number, which == does not.
    if (!doc.is_discarded() && quick.dump() != doc.dump()) fuzz::broken("the quick reader read another document");
    if (!doc.is_discarded()) {
        std::string error;
        expectOneLine(loader.loadJson(*engine, "Fuzz", 0, doc, "fuzz.json", error), error);
    }
    const json host = json::parse(R"({"objects": [{"name": "Host", "prefab": "fuzz"},
                                                  {"name": "Again", "prefab": "fuzz", "override": {"A": {"tag": "x"}}}]})");
    std::string error;
    expectOneLine(loader.loadJson(*engine, "Fuzz", 0, host, "host.json", error), error);
    return 0;
}
