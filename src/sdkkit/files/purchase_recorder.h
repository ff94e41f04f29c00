#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "sdkkit/common.h"

/// An encrypted list of the purchases made on this device. One thread uses it at a time.
namespace ViviRor::Util::PurchaseRecorder {

std::filesystem::path FilePath();

/// Oldest first, each as "gem_pack;2024-05-01 13:45:10". Loaded at the first use.
std::vector<std::string>& records();
void SetRecords(std::vector<std::string> entries);

/// Appends the purchase with the local time, and saves. The order id is not kept.
void RecordPurchase(std::string_view name, std::string_view orderId);

/// A missing or unreadable file gives the empty list.
void LoadRecords();
void SaveRecords();

/// Has the Android side show the list, or another of the same form. Throws `Android::JavaError`.
void ShowRecords(const std::vector<std::string>& entries = records());

}  // namespace ViviRor::Util::PurchaseRecorder
