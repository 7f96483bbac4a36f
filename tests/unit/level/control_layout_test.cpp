// Every level as the autopilot plays it: no two live controls on screen at the same time
// overlap on the 1920×1080 canvas, so a touch always lands on the control under the finger;
// no task counter covers a control.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "drive/autopilot/autoplay.h"
#include "drive/autopilot/plan.h"
#include "game_fixture.h"
#include "level/level_table.h"
#include "platform/ui/text.h"
#include "platform/ui/widget.h"
#include "tasks/task_counter.h"

namespace {

struct Live {
    const Widget* widget;
    int32_t layer;
};

bool overlap(const glm::vec4& a, const glm::vec4& b) {
    return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
}

// Pairs of controls a player could touch now whose rects cross; a control covered by a
// panel of a higher layer is out of reach, not in the way.
void findOverlaps(Scene& scene, int level, std::set<std::string>& out) {
    std::vector<Live> live;
    for (Object* o : widgetObjectsInDrawOrder(scene))
        for (const auto& c : o->components())
            if (const auto* w = dynamic_cast<const Widget*>(c.get()); w && w->handlesPointer() &&
                                                                      w->isActiveAndEnabled() && w->interactable &&
                                                                      w->rect.z > 0 && w->rect.w > 0)
                live.push_back({w, w->effectiveLayer()});
    // The task counters beside the controls: a label that covered a control would hide it.
    for (Object* o : widgetObjectsInDrawOrder(scene)) {
        if (!o->getComponent<TaskCounter>()) continue;
        const auto* label = o->getComponent<Text>();
        if (!label || !label->isActiveAndEnabled()) continue;
        for (const Live& c : live)
            if (overlap(label->rect, c.widget->rect))
                out.insert("level " + std::to_string(level) + ": " + o->path() + " covers " +
                           c.widget->object().path());
    }
    for (size_t i = 0; i < live.size(); ++i)
        for (size_t j = i + 1; j < live.size(); ++j)
            if (live[i].layer == live[j].layer && overlap(live[i].widget->rect, live[j].widget->rect))
                out.insert("level " + std::to_string(level) + ": " + live[j].widget->object().path() + " covers " +
                           live[i].widget->object().path());
}

}  // namespace

TEST(ControlLayout, NoTwoLiveControlsOverlapInAnyLevelTheAutopilotPlays) {
    const std::filesystem::path content = TRACKWORKS_TEST_CONTENT_DIR;
    std::set<std::string> overlaps;
    int played = 0;
    for (int n = LevelNumber::kFirst; n <= LevelNumber::kLast; ++n) {
        if (!std::filesystem::exists(autopilot::planFile(content, n))) continue;
        GameFixture g;
        ASSERT_TRUE(g.boot(0));
        long frame = 0;
        const int result = autopilot::autoplay(g.engine, content, std::to_string(n), [&] {
            g.engine.frame(1.0f / 60.0f);
            // Every few frames is enough: controls stay up for many frames at a time.
            if (++frame % 5 == 0 && g.engine.activeScene() && g.engine.activeScene()->name() == "GamePlay")
                findOverlaps(*g.engine.activeScene(), n, overlaps);
            return true;
        });
        EXPECT_EQ(result, 0) << "level " << n << " was not won; its later controls went unchecked";
        ++played;
    }
    EXPECT_GT(played, 0);
    for (const std::string& o : overlaps) ADD_FAILURE() << o;
}
