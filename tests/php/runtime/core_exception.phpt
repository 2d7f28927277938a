--TEST--
a core failure reaches the script as an Exception with its message and code
--INI--
velmora_host.test=1
--FILE--
<?php
$r = new_rect(0.0, 0.0, 4.0, 3.0);
$cases = [
    ['QVX_RectInit', 'no memory for the rectangle', 0, function () { return new_rect(0.0, 0.0, 1.0, 1.0); }],
    ['QVX_RectWidth', 'width unavailable', 0, function () use ($r) { return rect_width($r); }],
    ['QVX_RectSet', null, 0, function () use ($r) { return rect_set($r, 1.0, 1.0, 2.0, 2.0); }],
    // The fault fires on the second call; the first runs as usual.
    ['QVX_RectHeight', 'second call fails', 1, function () use ($r) { return [rect_height($r), rect_height($r)]; }],
];
foreach ($cases as list($function, $message, $after, $call)) {
    var_dump(velmora_test_fail_next($function, $message, $after));
    try {
        $call();
        echo "$function: no exception\n";
    } catch (Exception $e) {
        printf("%s: %s, \"%s\", code %d\n", $function, get_class($e), $e->getMessage(), $e->getCode());
    }
}
var_dump(velmora_test_pending_faults());

// A fault fires once: the same call works again, and the rectangle is as
// it was before the failed call.
var_dump(rect_width($r), rect_getx2($r));

// The core saw each call, the failed ones marked, and the reading of the
// failed call's message.
velmora_test_log_enable(true);
velmora_test_fail_next('QVX_RectWidth', 'logged failure');
try { rect_width($r); } catch (Exception $e) {}
rect_height($r);
foreach (velmora_test_log() as $entry) {
    printf("%s%s\n", $entry['function'], $entry['failed'] ? ' (failed)' : '');
}

// Uncaught, it ends the script as any uncaught exception does, in the words
// of the engine at hand (PHP 8's or PHP 5.6's).
velmora_test_fail_next('QVX_RectInit', 'nobody catches this');
new_rect(0.0, 0.0, 1.0, 1.0);
echo "not reached\n";
--EXPECTF--
bool(true)
QVX_RectInit: Exception, "no memory for the rectangle", code -3
bool(true)
QVX_RectWidth: Exception, "width unavailable", code -3
bool(true)
QVX_RectSet: Exception, "injected fault", code -3
bool(true)
QVX_RectHeight: Exception, "second call fails", code -3
int(0)
float(4)
float(4)
QVX_RectWidth (failed)
QVX_GetMessage
QVX_RectHeight

Fatal error: Uncaught %rException: nobody catches this|exception 'Exception' with message 'nobody catches this'%r in %s:%d
Stack trace:
#0 %s(%d): new_rect(%r0\.0, 0\.0, 1\.0, 1\.0|0, 0, 1, 1%r)
#1 {main}
  thrown in %s on line %d
