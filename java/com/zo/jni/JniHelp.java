package com.zo.jni;

import java.io.FileInputStream;
import java.io.IOException;
import java.io.InputStreamReader;
import java.io.Reader;
import java.io.Writer;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardOpenOption;
import java.util.Properties;

/**
 * The platform services the native game library calls, desktop edition.
 *
 * <p>Facts and tuned values come from system properties first, then from the properties file named by
 * the system property "runner.config":
 * <ul>
 *   <li>"runner.versionName" / key "versionName": the version text (default "1.0.0");
 *   <li>"runner.channelId" / key "channelId": the distribution channel (default "0");
 *   <li>"runner.online.KEY" / key "online.KEY": the tuned value of KEY (default empty).
 * </ul>
 * Analytics events are appended, one per line as "event\tvalue", to "analytics.log" in the directory
 * named by "runner.analyticsDir" (not recorded when unset). Toasts, the exit dialog and vibrations are
 * printed to standard output.
 */
public final class JniHelp {
    private static final String CONFIG_PROPERTY = "runner.config";
    private static final String ANALYTICS_DIR_PROPERTY = "runner.analyticsDir";
    private static final String ANALYTICS_FILE = "analytics.log";

    private static Properties config;

    private JniHelp() {}

    public static String getVersionName() {
        return setting("runner.versionName", "versionName", "1.0.0");
    }

    public static String getChannelId() {
        return setting("runner.channelId", "channelId", "0");
    }

    public static String getOnlineValue(String key) {
        if (key == null || key.isEmpty()) return "";
        return setting("runner.online." + key, "online." + key, "");
    }

    public static void addCustomEvent(String event, String value) {
        String dir = System.getProperty(ANALYTICS_DIR_PROPERTY);
        if (dir == null || dir.isEmpty() || event == null) return;
        String line = oneLine(event) + "\t" + oneLine(value) + "\n";
        Path file = Paths.get(dir, ANALYTICS_FILE);
        synchronized (JniHelp.class) {
            try {
                Files.createDirectories(file.getParent());
                try (Writer out = Files.newBufferedWriter(file, StandardCharsets.UTF_8,
                        StandardOpenOption.CREATE, StandardOpenOption.APPEND)) {
                    out.write(line);
                }
            } catch (IOException e) {
                System.err.println("JniHelp: cannot record the event " + event + ": " + e.getMessage());
            }
        }
    }

    public static void showToast(String text) {
        print("[toast] " + (text == null ? "" : text));
    }

    public static void showExitDialog() {
        print("[exit dialog] Leave the game?");
    }

    public static void Vibrate(int milliseconds) {
        print("[vibrate] " + milliseconds + " ms");
    }

    // Tabs and line breaks would split one event over several records.
    private static String oneLine(String text) {
        return text == null ? "" : text.replace('\t', ' ').replace('\n', ' ').replace('\r', ' ');
    }

    private static void print(String line) {
        System.out.println(line);
        System.out.flush();
    }

    private static String setting(String property, String key, String fallback) {
        String value = System.getProperty(property);
        if (value != null) return value;
        return loadConfig().getProperty(key, fallback);
    }

    private static synchronized Properties loadConfig() {
        if (config != null) return config;
        config = new Properties();
        String path = System.getProperty(CONFIG_PROPERTY);
        if (path == null || path.isEmpty()) return config;
        try (Reader in = new InputStreamReader(new FileInputStream(path), StandardCharsets.UTF_8)) {
            config.load(in);
        } catch (IOException e) {
            System.err.println("JniHelp: cannot read the configuration " + path + ": " + e.getMessage());
        }
        return config;
    }
}
