--TEST--
every hook reaches the script method with its PHP arguments through the static functions
--INI--
velmora_host.test=1
--FILE--
<?php
// var_export, but a float with an integral value keeps its ".0" (PHP 5.6
// exports 3.0 as 3).
function export($value) {
    return is_float($value) && is_finite($value) && floor($value) == $value && abs($value) < 1e15
        ? sprintf('%.1f', $value) : var_export($value, true);
}
function show($v) {
    if (is_object($v)) {
        return sprintf('%s{%s}', get_class($v), isset($v->_cPtr) && is_resource($v->_cPtr) ? get_resource_type($v->_cPtr) : '?');
    }
    return export($v);
}
class Recorder {
    public $calls = [];
    function __call($name, $args) { throw new LogicException("no such hook $name"); }
    private function record($name, $args) { $this->calls[] = $name . '(' . implode(', ', array_map('show', $args)) . ')'; }
    function RenderBeginEventProc(...$a) { $this->record(__FUNCTION__, $a); }
    function RenderFinishEventProc(...$a) { $this->record(__FUNCTION__, $a); }
    function ErrorReportProc(...$a) { $this->record(__FUNCTION__, $a); }
    function CurrentPageProc(...$a) { $this->record(__FUNCTION__, $a); }
    function JavaScriptEventProc(...$a) { $this->record(__FUNCTION__, $a); }
    function CurrentZoomProc(...$a) { $this->record(__FUNCTION__, $a); }
    function ThumbAsyncHandler(...$a) { $this->record(__FUNCTION__, $a); }
    function RequestRenderInWorkerThread(...$a) { $this->record(__FUNCTION__, $a); }
    function FindTextHandler(...$a) { $this->record(__FUNCTION__, $a); }
    function CreateTileProc(...$a) { $this->record(__FUNCTION__, $a); }
    function DeluxeCreateTileProc(...$a) { $this->record(__FUNCTION__, $a); }
    function RemoveTileProc(...$a) { $this->record(__FUNCTION__, $a); }
    function PartDownloadedProc(...$a) { $this->record(__FUNCTION__, $a); }
}

// The script objects for hook values are of the classes named after their
// types when the script defines them, made without running a constructor.
class Selection { function __construct() { echo "constructor ran\n"; } }
class long_long {}

$rec = new Recorder;
$cb = new_callback($rec);
$sel = new_selection();
$cases = [
    function ($u) { return callback_staticrenderbegineventproc($u); },
    function ($u) { return callback_staticrenderfinisheventproc($u, true); },
    function ($u) { return callback_staticrenderfinisheventproc($u, "0"); },
    function ($u) { return callback_staticerrorreportproc("disk full", $u); },
    function ($u) { return callback_staticerrorreportproc(null, $u); },
    function ($u) { return callback_staticerrorreportproc(12, $u); },
    function ($u) { return callback_staticcurrentpageproc(3, 10, $u); },
    function ($u) { return callback_staticcurrentpageproc(4294967297, "7 pages", $u); },
    function ($u) { return callback_staticcurrentpageproc(NAN, INF, $u); },
    function ($u) { return callback_staticcurrentpageproc(-1.0e30, 2.9, $u); },
    function ($u) { return callback_staticjavascripteventproc("click", '{"a":1}', $u); },
    function ($u) { return callback_staticjavascripteventproc(null, null, $u); },
    function ($u) { return callback_staticcurrentzoomproc(1.25, $u); },
    function ($u) { return callback_staticcurrentzoomproc(2, $u); },
    function ($u) { return callback_staticthumbasynchandler(5, 1, "ab\0cd", 64, 48, $u); },
    function ($u) { return callback_staticrequestrenderinworkerthread($u); },
    function ($u) use ($sel) { return callback_staticfindtexthandler(true, $sel, $u); },
    function ($u) { return callback_staticcreatetileproc($u, "rgba", 1, 2, 3, 4, 5, 42, true, false, 6, true, 7, 8, 9, 10, 11, 12); },
];

foreach ($cases as $case) var_dump($case($cb));
// The cells of the other three hooks come only from the core; see the C++ tests.
echo implode("\n", $rec->calls), "\n";
--EXPECT--
NULL
NULL
NULL
NULL
NULL
NULL
NULL
NULL
NULL
NULL
NULL
NULL
NULL
NULL
NULL
NULL
NULL
NULL
RenderBeginEventProc()
RenderFinishEventProc(true)
RenderFinishEventProc(false)
ErrorReportProc('disk full')
ErrorReportProc(NULL)
ErrorReportProc('12')
CurrentPageProc(3, 10)
CurrentPageProc(1, 7)
CurrentPageProc(0, 0)
CurrentPageProc(0, 2)
JavaScriptEventProc('click', '{"a":1}')
JavaScriptEventProc(NULL, NULL)
CurrentZoomProc(1.25)
CurrentZoomProc(2.0)
ThumbAsyncHandler(5, true, 'ab', 64, 48)
RequestRenderInWorkerThread()
FindTextHandler(true, Selection{_p_korvane__PDF__Selection})
CreateTileProc('rgba', 1, 2, 3, 4, 5, long_long{_p_long_long}, true, false, 6, true, 7, 8, 9, 10, 11, 12)
