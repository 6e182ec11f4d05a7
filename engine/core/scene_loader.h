#pragma once
// Scene files: plain YAML under scenes/<name>.yaml in the asset roots.
//
//   settings:
//     designResolution: 1920x1080         # the picture in design pixels (Scene::DesignSize)
//     socialPageUrl: https://example.org/ourstudio
//   include: [1.town.yaml, 1.ui.yaml]      # more objects from files beside this one
//   objects:
//     - name: Hero
//       tag: Player
//       active: true
//       position: [0, 3.3, 0]
//       scale: [0.05, 0.05, 1]
//       rotation: 0
//       components:
//         - type: Walker
//           leftStep: sfx/step_snow_left.wav     # asset path
//           animator: HeroPicture                # object name or path; the field's type
//                                                # picks the component on that object
//       children:
//         - name: HeroPicture
//
// Any fault (unknown component or field, wrong type, missing reference or file) fails the
// load with one LoadError naming the file, the line, the object and the field.

#include <memory>
#include <string>

namespace engine {

class Engine;
class Scene;

std::unique_ptr<Scene> LoadSceneFile(Engine& engine, const std::string& sceneName);
// Loads from a given file path (tests, tools).
std::unique_ptr<Scene> LoadScenePath(Engine& engine, const std::string& sceneName,
                                     const std::string& path);

}  // namespace engine
