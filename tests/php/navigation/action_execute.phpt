--TEST--
action_execute: every kind that would leave the document answers the core error and leaves no trace (no file made, no program started, no connection opened)
--FILE--
<?php
$dir = sys_get_temp_dir() . '/vlm-execute-' . getmypid();
@mkdir($dir);
$marker = "$dir/marker";
$script = "$dir/run.sh";
file_put_contents($script, "#!/bin/sh\ntouch '$marker'\n");
chmod($script, 0700);
$server = stream_socket_server("tcp://127.0.0.1:0", $errno, $errstr);
$name = stream_socket_get_name($server, false);
$url = "http://$name/";

$doc = new_pdfdoc();
pdfdoc_pagepushback($doc, pdfdoc_pagecreate($doc));
$sdf = pdfdoc_getsdfdoc($doc);
function of_kind($doc, $kind) {
    $dict = pdfdoc_createindirectdict($doc);
    obj_putname($dict, "S", $kind);
    return new_action($dict);
}
$actions = array(
    'launch' => action_createlaunch($sdf, $script),
    'uri' => action_createuri($sdf, $url),
    'submit' => action_createsubmitform(filespec_createurl($sdf, $url)),
    'import' => action_createimportdata($sdf, $script),
    'javascript' => action_createjavascript($sdf, "app.launchURL('$url');"),
    'remote' => action_creategotoremote(filespec_create($sdf, $script, false), 1),
    'embedded' => of_kind($doc, "GoToE"),
    'sound' => of_kind($doc, "Sound"),
    'movie' => of_kind($doc, "Movie"),
    'rendition' => of_kind($doc, "Rendition"),
    '3D' => of_kind($doc, "GoTo3DView"),
    'rich media' => of_kind($doc, "RichMediaExecute"),
);
$objects = sdfdoc_xrefsize($sdf);
foreach ($actions as $what => $action) {
    try {
        action_execute($action);
        echo "$what: ran\n";
    } catch (Exception $e) {
        echo "$what: ", $e->getCode(), ' ', $e->getMessage(), "\n";
    }
}
$unchanged = sdfdoc_xrefsize($sdf) == $objects;
// One of them at the end of a chain keeps the whole chain from running.
$first = action_creategoto(destination_createfit(pdfdoc_getpage($doc, 1)));
obj_put(action_getsdfobj($first), "Next", action_getsdfobj($actions['launch']));
try {
    action_execute($first);
} catch (Exception $e) {
    echo $e->getMessage(), "\n";
}
// What stays inside the document runs.
action_execute($first = action_createresetform($sdf));
action_execute(of_kind($doc, "Named"));
echo "inside: ran\n";

var_dump(file_exists($marker), $unchanged);
stream_set_blocking($server, false);
var_dump(@stream_socket_accept($server, 0));
unlink($script);
rmdir($dir);
?>
--EXPECT--
launch: -3 QVX_Action_Execute: Launch action: running it would start a program or open a file, which this core never does
uri: -3 QVX_Action_Execute: URI action: running it would open a network address, which this core never does
submit: -3 QVX_Action_Execute: SubmitForm action: running it would send the form's data out of the document, which this core never does
import: -3 QVX_Action_Execute: ImportData action: running it would read a file, which this core never does
javascript: -3 QVX_Action_Execute: JavaScript action: running it would run document script code, which this core never does
remote: -3 QVX_Action_Execute: GoToR action: running it would open another file, which this core never does
embedded: -3 QVX_Action_Execute: GoToE action: running it would open an embedded or another file, which this core never does
sound: -3 QVX_Action_Execute: Sound action: running it would play media, which this core never does
movie: -3 QVX_Action_Execute: Movie action: running it would play media, which this core never does
rendition: -3 QVX_Action_Execute: Rendition action: running it would play media (and may run document script code), which this core never does
3D: -3 QVX_Action_Execute: GoTo3DView action: running it would run 3D media, which this core never does
rich media: -3 QVX_Action_Execute: RichMediaExecute action: running it would run rich media, which this core never does
QVX_Action_Execute: the Launch action of its /Next chain: running it would start a program or open a file, which this core never does
inside: ran
bool(false)
bool(true)
bool(false)
