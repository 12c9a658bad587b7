/*
 * Follows a setting from the effect to the stored value and back into a new instance, through fake
 * settings, and then tries the real registry or configuration folder. Stored numbers are the value
 * times 2^20, so 0.5 is kept as 524288. Temporary effects stand for later instances: they load in
 * their constructor and write what is pending when destroyed.
 */
#include "framework/IdlePacing.h"
#include "framework/PersistantStorage.h"
#include "tests/framework/TestEffect.h"

using Storage = EffectTest;

// Hosts may set these from their audio thread, so the storage is written at the next idle, or at the latest when the
// effect closes.
TEST_F(Storage, ASettingIsWrittenAtIdleWhenItChangesAndLoadedByTheNextInstance)
{
    // `fxIdleInner` calls this unconditionally, and an empty std::function would throw.
    effect.onIdle = [] {};
    // 0.25 is the default already, so the idle call that follows has nothing to write.
    effect.setParameter(TestEffect::kSetting, 0.25f);
    effect.fxIdle();
    EXPECT_EQ(fake.settings.GetInt("Setting"), std::nullopt);
    effect.setParameter(TestEffect::kSetting, 0.5f);
    EXPECT_EQ(fake.settings.GetInt("Setting"), std::nullopt);
    effect.fxIdle();
    EXPECT_EQ(fake.settings.GetInt("Setting"), 524288);
    EXPECT_FALSE(effect.CanUndo());

    // The temporary is destroyed at the end of the statement, with no idle call in between, so the
    // write must come from its closing.
    std::make_unique<TestEffect>()->setParameter(TestEffect::kSetting, 0.125f);
    EXPECT_EQ(fake.settings.GetInt("Setting"), 131072);

    // A refused write leaves this instance at 0.75, while the next one still loads the 0.125
    // stored before.
    fake.settings.refusesWrites = true;
    effect.setParameter(TestEffect::kSetting, 0.75f);
    effect.fxIdle();
    EXPECT_EQ(effect.GetPersistantParam(TestEffect::kSetting), 0.75f);
    EXPECT_EQ(std::make_unique<TestEffect>()->GetPersistantParam(TestEffect::kSetting), 0.125f);
}

TEST_F(Storage, DamagedValuesAreNotTrusted)
{
    // The lengths are given because the bytes contain zeros, at which a plain C string would end.
    const std::pair<std::string, float> cases[] = {
        {{"\0\0\x20\0", 4}, 1.0f},     // 2.0 reads as 1.0
        {{"\0\0\x08\0text", 8}, 0.5f}, // the first four bytes count
        {{"\0\0\x08", 3}, 0.25f},      // too short: the default
        {std::string(2000, 'x'), 0.25f},
    };
    for (const auto& [bytes, expected] : cases) {
        fake.settings.SetBytes("Setting", bytes);
        EXPECT_EQ(std::make_unique<TestEffect>()->GetPersistantParam(TestEffect::kSetting), expected) << bytes.size();
    }

    // None of these is stored with a terminator, so the query has to supply the end of the string
    // itself.
    for (const std::string& unterminated : {std::string(1024, 'x'), std::string("ab"), std::string()}) {
        fake.settings.SetBytes("Text", unterminated);
        EXPECT_EQ(CPersistantStorage::QueryStoredString(FakeSettings::kProductKey, "Text"), unterminated);
    }
}

TEST_F(Storage, LimitFramerateSlowsEveryEditor)
{
    EXPECT_EQ(gIdleRate, 10);
    // This lies under the maker's key, not the product's. The fixture's effect was made before it
    // existed, so a new instance is needed to pick it up.
    fake.settings.SetInt("LimitFramerate", 1, FakeSettings::kMakerKey);
    std::ignore = std::make_unique<TestEffect>();
    EXPECT_EQ(gIdleRate, 100);
}

// The test runner gives every program an empty registry or configuration folder. The key is not the product's anyway.
TEST(NativeStorage, KeepsIntegersAndTexts)
{
    const char* const key = "ZIL2 Tests\\Storage";
    int value = 0;
    for (const int stored : {1, -123456789}) {
        ASSERT_TRUE(CPersistantStorage::StoreInt(key, "Number", stored));
        ASSERT_TRUE(CPersistantStorage::QueryStoredInt(key, "Number", &value));
        EXPECT_EQ(value, stored);
    }
    ASSERT_TRUE(CPersistantStorage::StoreString(key, "Text", "ab"));
    EXPECT_STREQ(CPersistantStorage::QueryStoredString(key, "Text"), "ab");
    // A value stored as text must be refused as an integer, not reinterpreted.
    EXPECT_FALSE(CPersistantStorage::QueryStoredInt(key, "Text", &value));

    // With its terminator this takes 1025 bytes. Storing it succeeds, but reading gives null, the
    // same answer as for a missing value.
    ASSERT_TRUE(CPersistantStorage::StoreString(key, "Long", std::string(1024, 'x').c_str()));
    EXPECT_EQ(CPersistantStorage::QueryStoredString(key, "Long"), nullptr);
    EXPECT_EQ(CPersistantStorage::QueryStoredString(key, "Missing"), nullptr);
}
