#pragma once
// A loaded scene: its name and build index and its root objects, in file order.

#include <string>
#include <vector>

namespace kestrel {

class GameObject;

class Scene {
public:
    Scene(std::string name, int buildIndex, std::string path)
        : name_(std::move(name)), path_(std::move(path)), buildIndex_(buildIndex) {}

    const std::string& name() const { return name_; }
    const std::string& path() const {
        return path_;
    }                                               // file under content/, empty if built in code
    int buildIndex() const { return buildIndex_; }  // -1 when the scene is not in the scene list
    const std::vector<GameObject*>& roots() const { return roots_; }

private:
    friend class Engine;
    friend class Transform;
    std::string name_;
    std::string path_;
    int buildIndex_;
    std::vector<GameObject*> roots_;
};

}  // namespace kestrel
