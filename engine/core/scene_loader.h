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
#include <thread>
#include <vector>

namespace engine {

class Engine;
class Scene;

// A scene's YAML files (its own and those it includes), read and parsed on a thread of their
// own from the moment this is made, for a load of that scene a little later: the window opens
// meanwhile. The load takes each parsed file once; a file the thread could not read or parse
// (or did not reach) the load reads itself, and reports as it always does. Then the thread
// goes on to the YAML assets the scene names whose paths end in one of assetEndings, for
// loaders that take a parse begun ahead (Assets::TakeAhead).
class SceneFilesAhead {
 public:
  SceneFilesAhead(std::vector<std::string> assetRoots, const std::string& sceneName,
                  std::vector<std::string> assetEndings = {});
  ~SceneFilesAhead();
  SceneFilesAhead(const SceneFilesAhead&) = delete;
  SceneFilesAhead& operator=(const SceneFilesAhead&) = delete;

  struct Files;  // the parsed files by path
  // The scene's files, once the thread is done with them.
  Files& Wait();

 private:
  std::unique_ptr<Files> files_;
  std::thread thread_;
};

// ahead: the scene's files parsed beforehand, if any (see SceneFilesAhead).
std::unique_ptr<Scene> LoadSceneFile(Engine& engine, const std::string& sceneName,
                                     SceneFilesAhead* ahead = nullptr);
// Loads from a given file path (tests, tools).
std::unique_ptr<Scene> LoadScenePath(Engine& engine, const std::string& sceneName,
                                     const std::string& path);

}  // namespace engine
