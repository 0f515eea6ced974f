// A minimal host app for the browser build: one activity, one web view, one injected object.
// It shows no real advertisements: rewarded videos are granted at once, channel options are
// fixed. Replace the marked parts with your ad network and your channel's switches.
package com.example.tankhost

import android.annotation.SuppressLint
import android.app.Activity
import android.os.Bundle
import android.os.Handler
import android.os.Looper
import android.os.VibrationEffect
import android.os.Vibrator
import android.webkit.JavascriptInterface
import android.webkit.WebView
import android.widget.Toast
import org.json.JSONObject

class TankGameHostActivity : Activity() {
    private lateinit var web: WebView
    private val ui = Handler(Looper.getMainLooper())

    @SuppressLint("SetJavaScriptEnabled")
    override fun onCreate(state: Bundle?) {
        super.onCreate(state)
        web = WebView(this)
        web.settings.javaScriptEnabled = true
        web.settings.domStorageEnabled = true // the saved game lives in IndexedDB
        // Before loadUrl, so the page finds the object from its first line on.
        web.addJavascriptInterface(GameHost(), "TankGameHost")
        setContentView(web)
        // The game's files served over https by your app or server (not file://).
        web.loadUrl("https://appassets.example/tankgame/index.html")
    }

    // Host to game. Every argument becomes a JavaScript string literal (JSONObject.quote
    // escapes quotes, backslashes, line breaks and U+2028/2029), so no text can change the
    // script. evaluateJavascript must run on the UI thread.
    private fun answer(method: String, text: String = "") {
        val script = "tankgame.call(" + JSONObject.quote(RECEIVER) + "," +
            JSONObject.quote(method) + "," + JSONObject.quote(text) + ")"
        ui.post { web.evaluateJavascript(script, null) }
    }

    // Game to host. Methods run on a background thread of the web view, one string each; the
    // return value is ignored. Only methods marked @JavascriptInterface are visible to the page.
    inner class GameHost {
        @JavascriptInterface fun onReady(text: String) {}

        @JavascriptInterface fun onChannelInfo(text: String) {
            // One answer per request, in request order.
            val options = JSONObject()
                .put("channelName", "test")
                .put("platform", "Android")
                .put("showExit", true)
                .put("ysclBtn", true)
                .put("mail", "help@example.com")
            answer("callChannel", options.toString())
        }

        @JavascriptInterface fun CustomizeImg(slot: String) {
            // "<slot>_QEL_" and nothing: the game shows its own picture for that slot.
            answer("callImgArr", slot + "_QEL_")
        }

        @JavascriptInterface fun TestADShowVideo(reason: String) = showVideo(reason)
        @JavascriptInterface fun ADShowVideo(reason: String) = showVideo(reason)

        private fun showVideo(reason: String) {
            // Your rewarded video here; answer exactly once: callMsg when watched,
            // callFail with a reason when not.
            answer("callMsg", "success")
        }

        @JavascriptInterface fun YinSiZhengCeVal(text: String) =
            answer("callYSVal", "Privacy policy of the example host.")

        @JavascriptInterface fun YinSiZhengCe(text: String) {
            ui.post { Toast.makeText(this@TankGameHostActivity, "Privacy policy", Toast.LENGTH_SHORT).show() }
        }

        @JavascriptInterface fun onReqOperate(type: String) {} // no offers

        @JavascriptInterface fun ADShowNative(code: String) {}     // your native ad, or nothing
        @JavascriptInterface fun TestADShowNative(code: String) {}
        @JavascriptInterface fun TestADInterstitial(text: String) {}
        @JavascriptInterface fun showIconNavtive(layout: String) {}
        @JavascriptInterface fun reportAdShow(adId: String) {}
        @JavascriptInterface fun reportAdClick(adId: String) {}
        @JavascriptInterface fun startDownload(adId: String) {}
        @JavascriptInterface fun reportAdclose(adId: String) {}
        @JavascriptInterface fun icon_reportAdShow(adId: String) {}
        @JavascriptInterface fun icon_reportAdClick(adId: String) {}
        @JavascriptInterface fun icon_startDownload(adId: String) {}
        @JavascriptInterface fun icon_reportAdclose(adId: String) {}

        @JavascriptInterface fun ADShowAlert(text: String) {
            ui.post { Toast.makeText(this@TankGameHostActivity, text, Toast.LENGTH_SHORT).show() }
        }

        @JavascriptInterface fun ADShowQuit(text: String) { ui.post { finish() } }
        @JavascriptInterface fun onLogout(text: String) {}
        @JavascriptInterface fun ADShowMoreExciting(text: String) {}
        @JavascriptInterface fun onShowSideCardView(text: String) {}

        @JavascriptInterface fun onVibrateShort(text: String) = vibrate(15)
        @JavascriptInterface fun onVibrateLong(text: String) = vibrate(400)

        private fun vibrate(ms: Long) {
            val v = getSystemService(Vibrator::class.java) ?: return
            v.vibrate(VibrationEffect.createOneShot(ms, VibrationEffect.DEFAULT_AMPLITUDE))
        }
    }

    override fun onDestroy() {
        web.destroy()
        super.onDestroy()
    }

    companion object {
        const val RECEIVER = "ClientIdeMessage"
    }
}
