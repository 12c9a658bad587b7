-- Usage: ardour7-lua MakeProject.lua FOLDER SAMPLE_RATE FRAMES SETTINGS_FILE
-- Makes the project FOLDER/project: one stereo track that plays input.wav through ZIL2. Each line of the settings file
-- is NAME=VALUE. The caller puts input.wav among the project's audio files.
local folder, sample_rate, frames, settings_file = arg[1], tonumber(arg[2]), tonumber(arg[3]), arg[4]

local function add_plugin(session, track)
    local insert = ARDOUR.LuaAPI.new_plugin(session, "ZIL2 Corvan", ARDOUR.PluginType.LXVST, "")
    assert(not insert:isnil(), "Ardour doesn't know the plug-in")
    assert(track:add_processor_by_index(insert, 0, nil, true) == 0, "Ardour refused the plug-in")
    return insert
end

local function apply_settings(insert)
    local plugin = insert:to_insert():plugin(0)
    local indices = {}
    for index = 0, plugin:parameter_count() - 1 do
        indices[plugin:parameter_label(index)] = index
    end
    for line in io.lines(settings_file) do
        local name, value = line:match("(.*)=(.*)")
        assert(ARDOUR.LuaAPI.set_processor_param(insert, indices[name], tonumber(value)), name)
    end
end

-- Scripts can't import audio, so the sound and the range to export are written into the saved project.
local function add_sound(path)
    local file = assert(io.open(path))
    local text = file:read("a")
    file:close()

    local function replace(pattern, replacement)
        local count
        text, count = text:gsub(pattern, (replacement:gsub("FRAMES", frames)))
        assert(count == 1, "the project has no " .. pattern)
    end
    replace("<Sources/>", [[<Sources>
        <Source name="input.wav" type="audio" flags="" id="90001" channel="0" origin="" gain="1"/>
        <Source name="input.wav" type="audio" flags="" id="90002" channel="1" origin="" gain="1"/></Sources>]])
    replace("(<Playlist [^>]*)/>", [[%1>
        <Region name="input" type="audio" id="90003" start="0" length="FRAMES" position="0" channels="2"
            source-0="90001" source-1="90002" master-source-0="90001" master-source-1="90002"/></Playlist>]])
    replace("<Locations/>", [[<Locations>
        <Location id="90004" name="session" start="0" end="FRAMES" flags="IsSessionRange" locked="0"/></Locations>]])

    file = assert(io.open(path, "w"))
    file:write(text)
    file:close()
end

AudioEngine:set_backend("None (Dummy)", "", "")
local session = assert(create_session(folder, "project", sample_rate))
session:cfg():set_use_region_fades(false)
session:cfg():set_use_transport_fades(false)
local track = session:new_audio_track(2, 2, nil, 1, "Track", ARDOUR.PresentationInfo.max_order,
    ARDOUR.TrackMode.Normal, true):front()
apply_settings(add_plugin(session, track))
session:save_state("")
close_session()
add_sound(folder .. "/project.ardour")
print("The project is made")
