#include <gtest/gtest.h>

#include "PITManager.h"
#include "WinDesktop.h"

namespace {

// Every holder counts; the last one to give its reference back ends the manager.
TEST(PITManagerTest, CountedSingletonAndItsHandle) {
  EXPECT_EQ(PITManager::getInstance(), nullptr) << "before the inbound field exists";
  PITManager::destroyInstance();  // nothing to give back
  EXPECT_EQ(PITManager::getInstance(), nullptr);

  PITManager* manager = PITManager::createInstance();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->getWindowHandle(), nullptr) << "not known yet";
  const HWND field = win::desktop::createWindow({"Edit", "", nullptr, nullptr, 0});
  EXPECT_EQ(manager->setWindowHandle(field), S_OK);
  EXPECT_EQ(PITManager::getInstance()->getWindowHandle(), field);

  EXPECT_EQ(PITManager::createInstance(), manager) << "a second holder shares it";
  PITManager::destroyInstance();
  ASSERT_EQ(PITManager::getInstance(), manager) << "one holder is left";
  EXPECT_EQ(manager->getWindowHandle(), field);
  PITManager::destroyInstance();
  EXPECT_EQ(PITManager::getInstance(), nullptr);

  // A new manager starts without a handle.
  EXPECT_EQ(PITManager::createInstance()->getWindowHandle(), nullptr);
  PITManager::destroyInstance();
  EXPECT_EQ(PITManager::getInstance(), nullptr);
  win::desktop::reset();
}

}  // namespace
