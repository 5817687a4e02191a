#pragma once
// Phone services the game asks of the device.
namespace irorov {

class Device {
  public:
    // Seconds of inactivity before the screen sleeps; -1 never sleeps (the desktop's screen saver
    // is held off), -2 uses the system setting.
    static void setSleepTimeout(int seconds);
    static int sleepTimeout();
};

}  // namespace irorov
