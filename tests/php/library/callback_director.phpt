--TEST--
directors: member functions run the empty hook, the director keeps its object, hook values live for the call
--INI--
velmora_host.test=1
--FILE--
<?php
spl_autoload_register(function ($class) { echo "autoload($class)\n"; });

class Log { static $lines = []; }
class Hooks {
    public $name;
    function __construct($name) { $this->name = $name; }
    function RenderBeginEventProc() { Log::$lines[] = "$this->name: RenderBeginEventProc"; }
    function ErrorReportProc($m) { Log::$lines[] = "$this->name: ErrorReportProc($m)"; }
    function CurrentZoomProc($z) { throw new RuntimeException("zoom $z refused", 42); }
    function CurrentPageProc($page, $count) {
        // Module functions in the middle of a hook, a nested hook among them.
        Log::$lines[] = "$this->name: page $page of $count, version " . velmora_getversion();
        if ($page < 3) callback_staticcurrentpageproc($page + 1, $count, $GLOBALS['cb']);
        Log::$lines[] = "$this->name: back in page $page";
    }
    function FindTextHandler($found, $selection) {
        Log::$lines[] = "$this->name: found " . var_export($found, true) . " on page " . selection_getpagenum($selection);
        $GLOBALS['kept'] = $selection;
    }
    function CreateTileProc($channel, $a, $b, $c, $d, $e, $size, ...$rest) { $GLOBALS['kept_size'] = $size; }
}
function flush_log() { echo implode("\n", Log::$lines), "\n"; Log::$lines = []; }

echo "-- member functions always run the class layer's empty hook\n";
$cb = new_callback(new Hooks("first"));
var_dump(callback_renderbegineventproc($cb));
var_dump(callback_errorreportproc($cb, "ignored"));
var_dump(callback_currentpageproc($cb, 1, 2), callback_currentzoomproc($cb, 3.0));
var_dump(callback_renderfinisheventproc($cb, true), callback_javascripteventproc($cb, "a", "b"));
var_dump(callback_thumbasynchandler($cb, 1, true, "t", 2, 3), callback_requestrenderinworkerthread($cb));
var_dump(callback_findtexthandler($cb, true, new_selection()));
var_dump(callback_createtileproc($cb, "c", 1, 2, 3, 4, 5, 6, true, true, 7, false, 1, 2, 3, 4, 5, 6));
var_dump(Log::$lines);
echo "-- the class lookup runs before the argument count is checked\n";
var_dump(callback_createtileproc($cb, "c", 1, 2, 3, 4, 5, 6, true, true, 7, false, 1, 2, 3, 4, 5));

echo "-- a script class Callback declaring the hooks changes nothing\n";
eval('class Callback { function renderbegineventproc() { echo "never\n"; } }');
var_dump(callback_renderbegineventproc($cb));

echo "-- the static functions call the object's method\n";
callback_staticrenderbegineventproc($cb);
callback_staticerrorreportproc("one", $cb);
flush_log();

echo "-- the director keeps its own reference to its object\n";
$object = new Hooks("second");
$second = new_callback($object);
$object = 5;
unset($object);
callback_staticrenderbegineventproc($second);
$third = new_callback(new Hooks("third"));
gc_collect_cycles();
callback_staticerrorreportproc("still there", $third);
flush_log();

echo "-- a plain Callback, and null user data, do nothing\n";
$plain = new_callback(null);
var_dump(get_resource_type($plain));
var_dump(callback_staticrenderbegineventproc($plain), callback_staticerrorreportproc("x", null));
var_dump(Log::$lines);

echo "-- an exception thrown by the method reaches the script after the call\n";
try {
    callback_staticcurrentzoomproc(2.5, $cb);
    echo "not reached\n";
} catch (RuntimeException $e) {
    printf("%s (%d)\n", $e->getMessage(), $e->getCode());
}

echo "-- hooks may call module functions, and other hooks, while they run\n";
callback_staticcurrentpageproc(1, 3, $cb);
flush_log();

echo "-- hook values: usable in the call, dead after it\n";
velmora_test_log_enable(true);
velmora_test_log_clear();
$selection = new_selection();
callback_staticfindtexthandler(true, $selection, $cb);
flush_log();
var_dump(get_class($kept), get_resource_type($kept->_cPtr));
var_dump(swig_velmoraphp_get_newobject($kept->_cPtr));
callback_staticcreatetileproc($cb, "c", 1, 2, 3, 4, 5, "42 tiles", true, true, 7, false, 1, 2, 3, 4, 5, 6);
var_dump(get_class($kept_size), get_resource_type($kept_size->_cPtr));
// The hook's copy of the selection was a core selection of its own, gone now.
$log = velmora_test_log_names();
printf("created %d, destroyed %d\n", count(array_keys($log, 'QVX_PDFViewSelectionCreate')),
       count(array_keys($log, 'QVX_PDFViewSelectionDestroy')));

echo "-- the values of a hook call are released when it returns\n";
class Quiet {
    function ErrorReportProc($m) {}
    function FindTextHandler($found, $selection) {}
    function CreateTileProc(...$a) {}
}
eval('class Selection {} class long_long {}');
$quiet = new_callback(new Quiet);
$before = velmora_test_engine_stats();
for ($i = 0; $i < 20; $i++) {
    callback_staticerrorreportproc(str_repeat("e", 100), $quiet);
    callback_staticfindtexthandler(false, $selection, $quiet);
    callback_staticcreatetileproc($quiet, "c", 1, 2, 3, 4, 5, 6, true, true, 7, false, 1, 2, 3, 4, 5, 6);
}
$after = velmora_test_engine_stats();
var_dump($after['resources'] - $before['resources']);
// The engine's object and block counts, where the engine keeps them.
foreach (['objects', 'blocks'] as $count) {
    if (isset($after[$count]) && $after[$count] !== $before[$count])
        printf("engine %s %+d\n", $count, $after[$count] - $before[$count]);
}

echo "-- constants\n";
foreach (['page', 'thumb', 'named_dests', 'outline', 'finished', 'failed', 'opened'] as $kind) {
    echo "e_downloadedtype_$kind=", constant("e_downloadedtype_$kind"), "\n";
}
--EXPECTF--
-- member functions always run the class layer's empty hook
autoload(Callback)
NULL
autoload(Callback)
NULL
autoload(Callback)
autoload(Callback)
NULL
NULL
autoload(Callback)
autoload(Callback)
NULL
NULL
autoload(Callback)
autoload(Callback)
NULL
NULL
autoload(Callback)
NULL
autoload(Callback)
NULL
array(0) {
}
-- the class lookup runs before the argument count is checked
autoload(Callback)

Warning: Wrong parameter count for callback_createtileproc() in %s on line %d
NULL
-- a script class Callback declaring the hooks changes nothing
NULL
-- the static functions call the object's method
first: RenderBeginEventProc
first: ErrorReportProc(one)
-- the director keeps its own reference to its object
second: RenderBeginEventProc
third: ErrorReportProc(still there)
-- a plain Callback, and null user data, do nothing
string(25) "_p_korvane__PDF__Callback"
NULL
NULL
array(0) {
}
-- an exception thrown by the method reaches the script after the call
zoom 2.5 refused (42)
-- hooks may call module functions, and other hooks, while they run
first: page 1 of 3, version 10.25
first: page 2 of 3, version 10.25
first: page 3 of 3, version 10.25
first: back in page 3
first: back in page 2
first: back in page 1
-- hook values: usable in the call, dead after it
autoload(Selection)
first: found true on page 0
string(8) "stdClass"
string(26) "_p_korvane__PDF__Selection"
int(0)
autoload(long_long)
string(8) "stdClass"
string(12) "_p_long_long"
created 3, destroyed 2
-- the values of a hook call are released when it returns
int(0)
-- constants
e_downloadedtype_page=0
e_downloadedtype_thumb=1
e_downloadedtype_named_dests=2
e_downloadedtype_outline=3
e_downloadedtype_finished=4
e_downloadedtype_failed=5
e_downloadedtype_opened=6
