#pragma once
// The host frame and the menu tree talk through these: the tree notifies the frame when it
// opens (code 1) and when it hides after starting an option (code 2, with the option's thread
// number); the frame brings the hidden tree back with event 99999.

#include <functional>

namespace qvdt::shell {

constexpr int kTreeOpened = 1;
constexpr int kTreeHidden = 2;
constexpr int kShowTree = 99999;
constexpr int kUserEvent = 0x400;

// Set by the host; called on the tree's thread. Without one, notifications go nowhere.
void setHostFrame(std::function<void(int code, int parameter)> notify);

// From the frame (any thread): show the tree again, or tell it that the suite's values moved.
void postToTree(int event);

}  // namespace qvdt::shell
