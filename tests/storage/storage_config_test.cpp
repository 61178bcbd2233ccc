#include "model/settings_keys.h"
#include "platform/ini_settings_store.h"
#include "storage/bucket_name.h"
#include "storage/custom_endpoint.h"
#include "storage/storage_config.h"
#include "storage/validation.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

namespace keldoran {

TEST(StorageConfig, persistsAsThreeKeysAndLoadsOnlyCatalogueRegions) {
    QTemporaryDir folder;
    IniSettingsStore settings(IniSettingsStore::standardPath(folder.path()));
    EXPECT_EQ(StorageConfig::load(settings), std::nullopt);

    const StorageConfig paris{*StorageProvider::scaleway().region(QStringLiteral("fr-par")),
                              QStringLiteral("backups")};
    EXPECT_EQ(paris.encoded(), QByteArray(R"({"bucket":"backups","provider":"scaleway","region":"fr-par"})"));
    paris.save(settings);
    EXPECT_EQ(StorageConfig::load(IniSettingsStore(IniSettingsStore::standardPath(folder.path()))), paris);

    QString error;
    EXPECT_FALSE(StorageConfig::decoded(R"({"provider":"scaleway","region":"gra","bucket":"b"})", &error));
    EXPECT_EQ(error, QStringLiteral("scaleway has no region gra"));
    EXPECT_FALSE(StorageConfig::decoded(R"({"provider":"ovhcloud","region":"fr-par","bucket":"b"})", &error));
    EXPECT_EQ(error, QStringLiteral("ovhcloud has no region fr-par"));
    EXPECT_FALSE(StorageConfig::decoded(R"({"provider":"aws","region":"fr-par","bucket":"b"})"));
    EXPECT_FALSE(StorageConfig::decoded(R"({"provider":"scaleway","region":"fr-par"})"));
    EXPECT_FALSE(StorageConfig::decoded(R"({"provider":"scaleway","region":"fr-par","bucket":7})"));
    EXPECT_FALSE(StorageConfig::decoded(R"({"provider":"scaleway","region":"fr-par","buck)"));
    const auto extra =
        StorageConfig::decoded(R"({"provider":"ionos","region":"eu-south-2","bucket":"bbb","extra":1})");
    ASSERT_TRUE(extra);
    EXPECT_EQ(extra->provider().displayName, QStringLiteral("IONOS"));
    EXPECT_EQ(extra->region.displayName, QStringLiteral("Logroño, Spain"));
}

TEST(StorageConfig, buildsTheS3RepositoryEnvironment) {
    const StorageConfig config{*StorageProvider::scaleway().region(QStringLiteral("nl-ams")),
                               QStringLiteral("my.bucket-1")};
    const auto environment =
        config.repository(QStringLiteral("AK"), QStringLiteral("SK"), QStringLiteral("pw")).environment();
    EXPECT_EQ(environment.value(QStringLiteral("RESTIC_REPOSITORY")),
              QStringLiteral("s3:https://s3.nl-ams.scw.cloud/my.bucket-1"));
    EXPECT_EQ(environment.value(QStringLiteral("AWS_DEFAULT_REGION")), QStringLiteral("nl-ams"));
    EXPECT_EQ(environment.value(QStringLiteral("AWS_ACCESS_KEY_ID")), QStringLiteral("AK"));
    EXPECT_EQ(environment.value(QStringLiteral("AWS_SECRET_ACCESS_KEY")), QStringLiteral("SK"));
    EXPECT_EQ(environment.value(QStringLiteral("RESTIC_PASSWORD")), QStringLiteral("pw"));
    EXPECT_EQ(environment.size(), 5);
    const auto overridden = config.repository({}, {}, {}, QStringLiteral("127.0.0.1:9443"));
    EXPECT_EQ(overridden.location, QStringLiteral("s3:https://127.0.0.1:9443/my.bucket-1"));
}

// Other S3-compatible storage: https anywhere, plain http only to this machine, no path, a region made of
// code characters; what is stored reads back the same, and catalogue configurations are untouched.
TEST(StorageConfig, keepsOtherS3StorageAtTheAddressGivenAndRefusesUnsafeOnes) {
    struct Case {
        const char* address;
        const char* region;
        std::optional<const char*> url; // none: refused with `problem`
        QString problem;
    };
    const QList<Case> cases{
        {"https://s3.example.com", "", "https://s3.example.com", {}},
        {"s3.example.com:9000", "eu-1", "https://s3.example.com:9000", {}},
        {"  HTTPS://S3.Example.com/  ", "garage", "https://s3.example.com", {}},
        {"http://127.0.0.1:9000", "", "http://127.0.0.1:9000", {}},
        {"http://localhost:9000", "", "http://localhost:9000", {}},
        {"http://[::1]:9000", "", "http://[::1]:9000", {}},
        {"http://s3.example.com", "", std::nullopt, SetupMessages::endpointNotHttps()},
        {"http://10.0.0.5:9000", "", std::nullopt, SetupMessages::endpointNotHttps()},
        {"https://s3.example.com/backups", "", std::nullopt, SetupMessages::endpointWithPath()},
        {"https://key:secret@s3.example.com", "", std::nullopt, SetupMessages::endpointInvalid()},
        {"https://s3.example.com?x=1", "", std::nullopt, SetupMessages::endpointInvalid()},
        {"ftp://s3.example.com", "", std::nullopt, SetupMessages::endpointInvalid()},
        {"https://", "", std::nullopt, SetupMessages::endpointInvalid()},
        {"   ", "", std::nullopt, SetupMessages::endpointMissing()},
        {"https://s3.example.com", "eu west", std::nullopt, SetupMessages::customRegionInvalid()},
        {"https://s3.example.com:0", "", std::nullopt, SetupMessages::endpointInvalid()},
        {"https://@s3.example.com", "", std::nullopt, SetupMessages::endpointInvalid()},
    };
    for (const auto& c : cases) {
        const auto region =
            CustomEndpoint::region(QString::fromUtf8(c.address), QString::fromUtf8(c.region), false);
        if (!c.url) {
            ASSERT_TRUE(std::holds_alternative<QString>(region)) << c.address;
            EXPECT_EQ(std::get<QString>(region), c.problem) << c.address;
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<StorageRegion>(region))
            << c.address << ": " << std::get<QString>(region).toStdString();
        const auto& usable = std::get<StorageRegion>(region);
        EXPECT_EQ(usable.endpointUrl(), QString::fromUtf8(*c.url)) << c.address;
        EXPECT_EQ(usable.code, *c.region ? QString::fromUtf8(c.region) : QStringLiteral("us-east-1"));

        const StorageConfig config{usable, QStringLiteral("backups")};
        const auto decoded = StorageConfig::decoded(config.encoded());
        ASSERT_TRUE(decoded) << config.encoded().toStdString();
        EXPECT_EQ(*decoded, config);
        EXPECT_EQ(config.repository({}, {}, {}).location, QStringLiteral("s3:%1/backups").arg(*c.url));
    }

    auto pathStyle =
        std::get<StorageRegion>(CustomEndpoint::region(QStringLiteral("https://s3.example.com"), {}, true));
    const StorageConfig pathConfig{pathStyle, QStringLiteral("backups")};
    EXPECT_EQ(pathConfig.encoded(),
              QByteArray(R"({"bucket":"backups","endpoint":"https://s3.example.com",)"
                         R"("pathStyle":true,"provider":"custom","region":"us-east-1"})"));
    EXPECT_EQ(StorageConfig::decoded(pathConfig.encoded()), pathConfig);
    EXPECT_EQ(pathConfig.repository({}, {}, {}).options, (QStringList{"-o", "s3.bucket-lookup=path"}));
    EXPECT_EQ(pathConfig.provider().displayName, QStringLiteral("Other S3-compatible storage"));
    EXPECT_EQ(pathConfig.provider().region(QStringLiteral("eu-2"))->endpointUrl(),
              QStringLiteral("https://s3.example.com"));
    // A region read from a server's answer obeys the same rule as one typed.
    EXPECT_EQ(pathConfig.provider().region(QStringLiteral("région")), std::nullopt);
    // Shown as typed, given to restic as DNS knows it.
    const auto international = std::get<StorageRegion>(
        CustomEndpoint::region(QStringLiteral("https://bücher.example:9000"), {}, false));
    EXPECT_EQ(international.displayName, QStringLiteral("bücher.example:9000"));
    EXPECT_EQ(international.endpointUrl(), QStringLiteral("https://xn--bcher-kva.example:9000"));
    // The tests' S3 server still takes every configuration's place.
    EXPECT_EQ(pathConfig.repository({}, {}, {}, QStringLiteral("127.0.0.1:9443")).location,
              QStringLiteral("s3:https://127.0.0.1:9443/backups"));

    QString error;
    EXPECT_FALSE(
        StorageConfig::decoded(R"({"provider":"custom","region":"us-east-1","bucket":"b"})", &error));
    EXPECT_EQ(error, QStringLiteral("no text for \"endpoint\""));
    EXPECT_FALSE(StorageConfig::decoded(
        R"({"provider":"custom","region":"us-east-1","bucket":"b","endpoint":"http://s3.example.com"})",
        &error));
    EXPECT_FALSE(StorageConfig::decoded(
        R"({"provider":"scaleway","region":"fr-par","bucket":"b","endpoint":"https://elsewhere.example"})",
        &error));
    EXPECT_EQ(error, QStringLiteral("scaleway takes no endpoint"));
    const auto catalogue =
        StorageConfig::decoded(R"({"provider":"scaleway","region":"fr-par","bucket":"bbb"})");
    ASSERT_TRUE(catalogue);
    EXPECT_TRUE(catalogue->repository({}, {}, {}).options.isEmpty());
}

// Names S3 can never accept are refused before anything is contacted, and never stored or read back.
TEST(BucketName, followsTheS3NamingRules) {
    for (const char* good : {"abc", "backups", "my.bucket-1", "keldoran-test", "a1-b2.c3", "123",
                             "a23456789012345678901234567890123456789012345678901234567890123"}) {
        EXPECT_TRUE(isValidBucketName(QString::fromUtf8(good))) << good;
    }
    for (const char* bad :
         {"", "ab", "-rf", "a b", "x?y=1#z", "keldoran-sec/../weird-bucket", "a..b", "a.-b", "a-.b",
          "Backups", "back_ups", "bucket-", ".bucket", "192.168.1.10", "caf\xc3\xa9s",
          "b\xef\xbf\xbd"
          "cd",
          "a234567890123456789012345678901234567890123456789012345678901234"}) {
        EXPECT_FALSE(isValidBucketName(QString::fromUtf8(bad))) << bad;
    }
    QString error;
    EXPECT_FALSE(StorageConfig::decoded(
        R"({"provider":"scaleway","region":"fr-par","bucket":"keldoran-sec/../weird"})", &error));
    EXPECT_TRUE(error.contains(QStringLiteral("not a valid S3 bucket name"))) << error.toStdString();
}

} // namespace keldoran
