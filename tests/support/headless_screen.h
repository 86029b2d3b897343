// A fixture that runs code on the headless console: keys come from a script
// and the screen is read back as text and attributes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/headless_backend.h"

class HeadlessScreenTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  console::HeadlessBackend& keys() { return *backend_; }
  // Row r as UTF-8 text; a part of it; one cell's attribute.
  static std::string Row(int row) { return console::ScreenRowText(row); }
  static std::string Text(int row, int first, int last) { return console::ScreenText(row, first, last); }
  static uint8_t Attr(int column, int row) { return console::ScreenAttr(column, row); }
  // Fills the whole screen with a recognisable pattern.
  static void FillPattern();

 private:
  console::HeadlessBackend* backend_ = nullptr;
};
