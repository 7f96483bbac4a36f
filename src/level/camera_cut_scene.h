// camera_cut_scene.h — level 1's opening: the train leaves the station, four cameras follow it to the
// broken bridge, stones fall, two lines of text, then the mode One controller takes over.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"

class AudioSource;
class Text;

// Sits inside the controller's CutScene object, which is shown on level 1 only: the cutscene
// runs whenever that object is shown, and hiding it (the skip buttons) ends it wherever it is.
// Cam_Processing waits in game time.
class Camera_cutScene : public Behaviour {
public:
    static constexpr size_t kClips = 6;  // Collect holds the station call, the run, the horn, the brakes, two lines

    static Ref<Camera_cutScene> _ins;  // the live cutscene; the controller hides its Instruction_Panel through it

    Ref<Object> C1, C2, C3, C4;        // the journey cameras; C1 and C2 carry a camera move
    Ref<Object> Station_cam;           // the opening view of the station
    Ref<Object> Instruction_Panel;     // holds the two lines of text
    Ref<Text> textchange;              // the label on Instruction_Panel
    Ref<Object> Train;                 // its path follower stays disabled until the train departs
    Ref<Object> Stones;                // shown on the track when the broken bridge comes into view
    std::vector<std::string> Collect;  // clip names, indices 0 to 5
    Ref<AudioSource> aud;              // the one source that plays every clip

    static constexpr const char* kBrokenLine = "This Bridge is broken so we can't move forward.";
    static constexpr const char* kContactLine =
        "Oh Its bad, Contact constructor to rebuilt the track as early as possible.";

    void start() override;
    Sequence Cam_Processing();

private:
    // Sets the clip of `aud` to Collect[index] and plays it from its beginning; a missing clip
    // is logged once and skipped, and the journey goes on.
    void play(size_t index);
    void setLooping(bool on);
};
