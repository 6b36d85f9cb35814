// The device table, device selection, drive commands and device information.
#include "platform/rtl/Unicode.h"
#include "qelvaron/BurnDrives.h"
#include "qelvaron/ExportSupport.h"

using namespace qel;
namespace rec = engine_records;

namespace {

// Runs work on a resolved drive; an unknown device fails with its code.
template <typename Work>
int32_t WithDrive(int32_t device, Work work) {
  return WithEngine([&](Engine& engine) {
    // The pointer leads into the engine's drive table, so it is used only inside the work, while
    // the engine lock is held.
    Drive* drive = engine.Drives().Resolve(device);
    if (drive == nullptr) return engine.Fail(cdInvalidDevice, nullptr);
    int32_t code = work(engine, *drive);
    // Fail records the drive as the one blamed, which GetErrorDeviceName reports. Success does not
    // call it, so the name from an earlier failure stays.
    return code == cdOk ? code : engine.Fail(code, drive);
  });
}

// For commands that have no effect on a drive: the device is still resolved, so an unknown one
// fails with cdInvalidDevice.
int32_t DriveCommand(int32_t device) {
  return WithDrive(device, [](Engine&, Drive&) { return cdOk; });
}

}  // namespace

QEL_EXPORT int32_t RescanDevices() {
  QEL_JOURNAL("RescanDevices");
  // Nothing is searched for; the call only tells whether an engine exists.
  return WithEngine([](Engine&) { return cdOk; });
}

QEL_EXPORT int32_t GetDevices(char16_t* table, int32_t* count, uint8_t writersOnly) {
  QEL_JOURNAL("GetDevices", static_cast<const void*>(table), static_cast<const void*>(count), writersOnly);
  if (table == nullptr || count == nullptr) return cdBadParameter;
  return WithEngine([&](Engine& engine) {
    const std::vector<char16_t>& letters = engine.Drives().List(writersOnly != 0);
    // The whole table is cleared, Entries times EntryChars characters, so the caller's buffer must
    // have that full size however few drives there are. Slots past the listed drives read as empty
    // strings.
    std::fill(table, table + rec::device_list::Entries * rec::device_list::EntryChars, u'\0');
    // Drives beyond the table's room are dropped, and *count then gives the number of names
    // written, not of drives found.
    std::size_t listed = std::min(letters.size(), rec::device_list::Entries);
    // Names lie in slots of fixed width, the one for drive i starting at i * EntryChars; a longer
    // name is cut to leave room for its zero.
    for (std::size_t i = 0; i < listed; ++i)
      CopyText(DeviceName(*engine.Drives().ByLetter(letters[i])), table + i * rec::device_list::EntryChars,
               rec::device_list::EntryChars);
    *count = static_cast<int32_t>(listed);
    return cdOk;
  });
}

QEL_EXPORT int32_t GetActiveDevicesCount(int32_t* count) {
  QEL_JOURNAL("GetActiveDevicesCount", static_cast<const void*>(count));
  if (count == nullptr) return cdBadParameter;
  // Counts the listed drives without the limit of GetDevices' table, so this can be the larger
  // number.
  return WithEngine([&](Engine& engine) {
    *count = static_cast<int32_t>(engine.Drives().Listed().size());
    return cdOk;
  });
}

// On entry *count is the buffer's capacity in characters with the zero, on return the number of
// letters written. With three burn devices and a count of 3, two letters and a zero are stored and
// *count becomes 2.
QEL_EXPORT int32_t GetBurnDevice(char16_t* letters, int32_t* count) {
  QEL_JOURNAL("GetBurnDevice", static_cast<const void*>(letters), count != nullptr ? *count : 0);
  if (letters == nullptr || count == nullptr || *count <= 0) return cdBadParameter;
  return WithEngine([&](Engine& engine) {
    const std::vector<char16_t>& selected = engine.Drives().BurnDevices();
    CopyText(std::u16string(selected.begin(), selected.end()), letters, static_cast<std::size_t>(*count));
    *count = static_cast<int32_t>(std::min<std::size_t>(selected.size(), static_cast<std::size_t>(*count - 1)));
    return cdOk;
  });
}

QEL_EXPORT int32_t SetBurnDevice(char16_t letter) {
  QEL_JOURNAL("SetBurnDevice", letter);
  return WithEngine([&](Engine& engine) {
    // The false here, against true in AddBurnDevice, is the only difference between the two calls.
    return engine.Drives().SelectBurnDevice(letter, false) ? cdOk : engine.Fail(cdInvalidDevice, nullptr);
  });
}

QEL_EXPORT int32_t AddBurnDevice(char16_t letter) {
  QEL_JOURNAL("AddBurnDevice", letter);
  return WithEngine([&](Engine& engine) {
    return engine.Drives().SelectBurnDevice(letter, true) ? cdOk : engine.Fail(cdInvalidDevice, nullptr);
  });
}

// The last selected burn device cannot be removed: a job needs a burn device.
QEL_EXPORT int32_t RemoveBurnDevice(char16_t letter) {
  QEL_JOURNAL("RemoveBurnDevice", letter);
  return WithEngine([&](Engine& engine) {
    int32_t code = engine.Drives().RemoveBurnDevice(letter);
    // Only an unknown letter goes through Fail. Another refusal, such as that of the last burn
    // device, returns its code and leaves the blamed device as it was.
    return code == cdInvalidDevice ? engine.Fail(code, nullptr) : code;
  });
}

// There is no dialog: every writer becomes a burn device.
QEL_EXPORT int32_t MultiDeviceDialog() {
  QEL_JOURNAL("MultiDeviceDialog");
  return WithEngine([](Engine& engine) {
    engine.Drives().SelectEveryWriter();
    return cdOk;
  });
}

QEL_EXPORT int32_t SetReadDevice(char16_t letter) {
  QEL_JOURNAL("SetReadDevice", letter);
  return WithEngine([&](Engine& engine) {
    return engine.Drives().SelectReadDevice(letter) ? cdOk : engine.Fail(cdInvalidDevice, nullptr);
  });
}

QEL_EXPORT int32_t IsDeviceReady(int32_t index, uint8_t* ready) {
  QEL_JOURNAL("IsDeviceReady", index, static_cast<const void*>(ready));
  if (ready == nullptr) return cdBadParameter;
  // The index counts from 0 here while Resolve is given numbers from 1, so index 0 asks about the
  // device other exports call 1.
  return WithDrive(index + 1, [&](Engine& engine, Drive& drive) {
    MediumState medium;
    // The flag is set even when loading fails, so the caller gets 0 together with the code. A
    // medium that loads but has an empty Kind is also not ready, with cdOk. An unknown device
    // never reaches this point and leaves *ready alone.
    int32_t code = engine.LoadMediumOf(drive, medium);
    *ready = code == cdOk && !medium.Kind.empty() ? 1 : 0;
    return code;
  });
}

QEL_EXPORT int32_t EjectDevice(int32_t device) {
  QEL_JOURNAL("EjectDevice", device);
  return WithDrive(device,
                   [](Engine&, Drive& drive) { return drive.IsBurnDrive() ? EjectBurnDrive(drive.Spec) : cdOk; });
}

QEL_EXPORT int32_t CloseDevice(int32_t device) {
  QEL_JOURNAL("CloseDevice", device);
  return DriveCommand(device);
}

QEL_EXPORT int32_t LockMedium(int32_t device, uint8_t lock) {
  QEL_JOURNAL("LockMedium", device, lock);
  // The lock value is only journalled, so locking and unlocking act the same.
  return DriveCommand(device);
}

QEL_EXPORT int32_t SetRegionalCode(int32_t device, int32_t code) {
  QEL_JOURNAL("SetRegionalCode", device, code);
  // Codes outside 1 to 8 are refused before the device is looked at. An accepted code is not
  // stored: GetDeviceInformationEx goes on reporting its fixed region.
  if (code < 1 || code > 8) return cdBadParameter;
  return DriveCommand(device);
}

QEL_EXPORT int32_t GetDeviceInformation(int32_t device, char16_t* vendor, char16_t* product, char16_t* revision) {
  QEL_JOURNAL("GetDeviceInformation", device, static_cast<const void*>(vendor), static_cast<const void*>(product),
              static_cast<const void*>(revision));
  if (vendor == nullptr || product == nullptr || revision == nullptr) return cdBadParameter;
  return WithDrive(device, [&](Engine&, Drive& drive) {
    // The buffers come without lengths, so each must hold the number of characters the
    // device_identity constants give; longer texts are cut to fit with their zero.
    CopyText(Utf8ToString(drive.Spec.Vendor), vendor, rec::device_identity::VendorChars);
    CopyText(Utf8ToString(drive.Spec.Product), product, rec::device_identity::ProductChars);
    CopyText(Utf8ToString(drive.Spec.Revision), revision, rec::device_identity::RevisionChars);
    return cdOk;
  });
}

QEL_EXPORT int32_t GetDeviceInformationEx(int32_t device, uint8_t* record) {
  QEL_JOURNAL("GetDeviceInformationEx", device, static_cast<const void*>(record));
  if (record == nullptr) return cdBadParameter;
  return WithDrive(device, [&](Engine&, Drive& drive) {
    using namespace rec::device_info_ex;
    // Cleared first, so that fields not set below read as zero and not as whatever the caller's
    // memory held. The record must have room for Size bytes.
    std::fill(record, record + Size, 0);
    rec::PutText(record, Name, Utf8ToString(drive.Spec.Product), 259);
    rec::PutText(record, Revision, Utf8ToString(drive.Spec.Revision), 259);
    // From here on the values are the same for every drive, except the serial number, which ends
    // in the drive's letter: drive D gives "QVD".
    rec::PutI32(record, RegionCode, 2);
    rec::PutI32(record, RegionChangesLeft, 5);
    rec::PutText(record, LoaderType, u"Tray", 259);
    rec::PutText(record, ConnectionInterface, u"Virtual", 259);
    rec::PutText(record, PhysicalInterface, u"Virtual", 259);
    rec::PutI32(record, VolumeLevels, 256);
    rec::PutI32(record, BufferSize, 2048);
    rec::PutText(record, SerialNumber, u"QV" + std::u16string{drive.Spec.Letter}, 259);
    rec::PutI32(record, ReadRetryCount, 5);
    return cdOk;
  });
}

QEL_EXPORT int32_t GetDeviceCapabilitiesHandle(int32_t device, int32_t* handle) {
  QEL_JOURNAL("GetDeviceCapabilitiesHandle", device, static_cast<const void*>(handle));
  if (handle == nullptr) return cdBadParameter;
  // The handle owns a copy of the drive's capabilities, which AnalyseDeviceCapability reads
  // without going back to the drive. It is kept until ReleaseDeviceCapabilities.
  return WithDrive(device, [&](Engine& engine, Drive& drive) {
    *handle = engine.Handles().Add(CapabilitySet(drive.Spec.Capabilities));
    return cdOk;
  });
}

QEL_EXPORT int32_t AnalyseDeviceCapability(int32_t handle, uint32_t first, uint32_t second, uint8_t* flag) {
  QEL_JOURNAL("AnalyseDeviceCapability", handle, first, second, static_cast<const void*>(flag));
  if (flag == nullptr) return cdBadParameter;
  return WithEngine([&](Engine& engine) {
    CapabilitySet* held = engine.Handles().Find<CapabilitySet>(handle);
    // The two numbers together name one capability; a pair FindCapability does not know is a bad
    // parameter, not a capability the drive lacks.
    auto index = FindCapability(first, second);
    if (held == nullptr || !index) return cdBadParameter;
    *flag = (*held)[*index] ? 1 : 0;
    return cdOk;
  });
}

QEL_EXPORT int32_t ReleaseDeviceCapabilities(int32_t handle) {
  QEL_JOURNAL("ReleaseDeviceCapabilities", handle);
  return WithEngine(
      [&](Engine& engine) { return engine.Handles().Remove<CapabilitySet>(handle) ? cdOk : cdBadParameter; });
}

// The two bit groups of the capabilities, as masks.
QEL_EXPORT int32_t GetDeviceCapabilities(int32_t device, uint32_t* first, uint32_t* second) {
  QEL_JOURNAL("GetDeviceCapabilities", device, static_cast<const void*>(first), static_cast<const void*>(second));
  if (first == nullptr || second == nullptr) return cdBadParameter;
  return WithDrive(device, [&](Engine&, Drive& drive) {
    *first = *second = 0;
    // The drive's flags and the capability table run in parallel, so flag i belongs to code i. A
    // code (4, 0) adds 4 to the first mask and (0, 2) adds 2 to the second. A code with both parts
    // set enters neither mask and can be asked for only through AnalyseDeviceCapability.
    for (std::size_t i = 0; i < kCapabilityCount; ++i) {
      const CapabilityCode& code = CapabilityTable()[i];
      if (!drive.Spec.Capabilities[i]) continue;
      if (code.Second == 0) *first |= code.First;
      else if (code.First == 0) *second |= code.Second;
    }
    return cdOk;
  });
}
