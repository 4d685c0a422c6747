// The phone's side of savePictureBytes (share_sheet.h): a new picture in the
// MediaStore's images, under Pictures/Vorlanto, written through the content
// resolver and published once complete (IS_PENDING 1, then 0). Built only
// for Android (docs/android.md); runs on the worker that encoded the
// picture, which SDL attaches to the Java VM.
#ifdef __ANDROID__
#include <SDL_system.h>
#include <jni.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/os/log.h"

namespace vl {

namespace {

// Clears a pending Java exception; true when there was one.
bool thrown(JNIEnv* env) {
  // JNI allows hardly any call while an exception is pending, so a failure has to be cleared
  // before the next step, even one that only tidies up.
  if (!env->ExceptionCheck()) return false;
  env->ExceptionClear();
  return true;
}

}  // namespace

// The content URI of the new picture as text; empty when it could not be
// written (and nothing is left behind).
std::string insertIntoMediaStore(std::string_view name, std::span<const std::uint8_t> png) {
  auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
  auto activity = static_cast<jobject>(SDL_AndroidGetActivity());
  if (!env || !activity) return {};
  // Local references made from here on belong to this frame and go together at the pop; a native
  // thread attached to the VM has no return to Java that would free them.
  if (env->PushLocalFrame(32) != 0) return {};
  std::string out;
  // These are all framework classes, which FindClass can resolve even on an attached native
  // thread, where the app's own class loader is not in use.
  jclass valuesClass = env->FindClass("android/content/ContentValues");
  jclass integerClass = env->FindClass("java/lang/Integer");
  jclass resolverClass = env->FindClass("android/content/ContentResolver");
  jclass mediaClass = env->FindClass("android/provider/MediaStore$Images$Media");
  jclass streamClass = env->FindClass("java/io/OutputStream");
  jclass uriClass = env->FindClass("android/net/Uri");
  // One check serves all six lookups: a class that is not found leaves an exception pending.
  if (!thrown(env)) {
    jobject values = env->NewObject(valuesClass, env->GetMethodID(valuesClass, "<init>", "()V"));
    jmethodID putText = env->GetMethodID(valuesClass, "put", "(Ljava/lang/String;Ljava/lang/String;)V");
    jmethodID putNumber = env->GetMethodID(valuesClass, "put", "(Ljava/lang/String;Ljava/lang/Integer;)V");
    jmethodID integerOf = env->GetStaticMethodID(integerClass, "valueOf", "(I)Ljava/lang/Integer;");
    // NewStringUTF needs a terminated string, which a string_view does not promise, hence the
    // copy.
    auto text = [&](const char* key, std::string_view v) {
      env->CallVoidMethod(values, putText, env->NewStringUTF(key), env->NewStringUTF(std::string(v).c_str()));
    };
    // ContentValues stores objects, so the int is boxed through Integer.valueOf first.
    auto pending = [&](int v) {
      env->CallVoidMethod(values, putNumber, env->NewStringUTF("is_pending"),
                          env->CallStaticObjectMethod(integerClass, integerOf, v));
    };
    text("_display_name", name);
    text("mime_type", "image/png");
    text("relative_path", "Pictures/Vorlanto");
    // While this is 1 the entry stays hidden from other apps, so none sees a picture with only
    // part of its bytes.
    pending(1);
    jobject resolver = env->CallObjectMethod(
        activity, env->GetMethodID(env->GetObjectClass(activity), "getContentResolver",
                                   "()Landroid/content/ContentResolver;"));
    jobject images = env->GetStaticObjectField(
        mediaClass, env->GetStaticFieldID(mediaClass, "EXTERNAL_CONTENT_URI", "Landroid/net/Uri;"));
    jobject uri = thrown(env) ? nullptr
                              : env->CallObjectMethod(
                                    resolver,
                                    env->GetMethodID(resolverClass, "insert",
                                                     "(Landroid/net/Uri;Landroid/content/ContentValues;)Landroid/net/Uri;"),
                                    images, values);
    // The resolver can refuse an insert by returning null without throwing, so both are tested;
    // either way the result stays empty.
    if (!thrown(env) && uri) {
      bool written = false;
      jobject stream = env->CallObjectMethod(
          resolver, env->GetMethodID(resolverClass, "openOutputStream", "(Landroid/net/Uri;)Ljava/io/OutputStream;"),
          uri);
      if (!thrown(env) && stream) {
        jbyteArray bytes = env->NewByteArray(jsize(png.size()));
        env->SetByteArrayRegion(bytes, 0, jsize(png.size()), reinterpret_cast<const jbyte*>(png.data()));
        env->CallVoidMethod(stream, env->GetMethodID(streamClass, "write", "([B)V"), bytes);
        // The write's exception is noted and cleared here so that close can still be called; a
        // failure in either one counts the picture as not written.
        const bool failed = thrown(env);
        env->CallVoidMethod(stream, env->GetMethodID(streamClass, "close", "()V"));
        written = !failed && !thrown(env);
      }
      if (written) {
        // The same values object is reused: emptied first, the update carries is_pending alone and
        // leaves the name, type and folder as inserted.
        env->CallVoidMethod(values, env->GetMethodID(valuesClass, "clear", "()V"));
        pending(0);
        env->CallIntMethod(resolver,
                           env->GetMethodID(resolverClass, "update",
                                            "(Landroid/net/Uri;Landroid/content/ContentValues;Ljava/lang/String;[Ljava/lang/String;)I"),
                           uri, values, nullptr, nullptr);
        // A throw while publishing turns the result back to false, so the entry is deleted below
        // just as after a failed write.
        written = !thrown(env);
      }
      if (written) {
        auto s = static_cast<jstring>(
            env->CallObjectMethod(uri, env->GetMethodID(uriClass, "toString", "()Ljava/lang/String;")));
        if (!thrown(env) && s) {
          const char* chars = env->GetStringUTFChars(s, nullptr);
          // Copied into the C++ string before the characters are released.
          out = chars;
          env->ReleaseStringUTFChars(s, chars);
        }
      } else {
        // A half-written entry goes again, as a failed desktop write does.
        env->CallIntMethod(resolver,
                           env->GetMethodID(resolverClass, "delete",
                                            "(Landroid/net/Uri;Ljava/lang/String;[Ljava/lang/String;)I"),
                           uri, nullptr, nullptr);
        // The outcome of the delete changes nothing, but its exception must not stay pending on
        // this thread.
        thrown(env);
      }
    }
  }
  env->PopLocalFrame(nullptr);
  // Obtained before the frame was pushed, so the pop does not cover it.
  env->DeleteLocalRef(activity);
  if (out.empty()) log::warn("Share", "the MediaStore did not take the picture " + std::string(name));
  return out;
}

}  // namespace vl
#endif
