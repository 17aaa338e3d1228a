// The least a GTK 3 + WebKitGTK 4.1 window can do: one tiny page, drawn with the app's
// rendering settings. Prints the page's first paint (epoch ms) on stdout, then idles.
#include <gtk/gtk.h>
#include <stdio.h>
#include <stdlib.h>
#include <webkit2/webkit2.h>

// An expression, not a declaration: it is evaluated again until the paint is there (NaN).
static const char kFirstPaint[] = "performance.timeOrigin + (performance.getEntriesByType('paint')[0]?.startTime ?? NaN)";

static gboolean ask_first_paint(gpointer view);

static void on_first_paint(GObject* view, GAsyncResult* result, gpointer unused) {
  GError* error = NULL;
  JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
  if (!value) {
    fprintf(stderr, "bare_window: %s\n", error->message);
    exit(1);
  }
  double at = jsc_value_to_double(value);
  g_object_unref(value);
  if (at > 0) {
    printf("%.1f\n", at);
    fflush(stdout);
  } else {
    g_timeout_add(5, ask_first_paint, view);
  }
}

static gboolean ask_first_paint(gpointer view) {
  webkit_web_view_evaluate_javascript(view, kFirstPaint, -1, NULL, NULL, NULL, on_first_paint, NULL);
  return G_SOURCE_REMOVE;
}

static void on_load(WebKitWebView* view, WebKitLoadEvent event, gpointer unused) {
  if (event == WEBKIT_LOAD_FINISHED) ask_first_paint(view);
}

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1380, 860);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);

  webkit_web_context_set_cache_model(webkit_web_context_get_default(), WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  GtkWidget* view = webkit_web_view_new();
  webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view)),
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load), NULL);
  gtk_container_add(GTK_CONTAINER(window), view);
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), "<p>Hello</p>", NULL);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
